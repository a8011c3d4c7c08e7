#pragma once

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

// The test helper, with its drive, so that programs started elsewhere (by the service manager) find
// it too.
inline const QString helper =
    QDir::toNativeSeparators(QFileInfo(QStringLiteral(SMK_TEST_HELPER)).absoluteFilePath());

class ProcessTest : public ::testing::Test {
protected:
    TestWorld world;
};

class FilesTest : public ::testing::Test {
protected:
    TestWorld world;
    QString path(const QString& name) const { return world.root() + u'/' + name; }
};

class SingleInstanceTest : public ::testing::Test {
protected:
    TestWorld world;
};

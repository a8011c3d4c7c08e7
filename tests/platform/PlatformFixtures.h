/*
 * Supplies fixtures that give each test its own TestWorld, with helpers for paths inside it.
 */
#pragma once

#include "TestSupport.h"

#include <QString>
#include <gtest/gtest.h>

class ProcessTest : public ::testing::Test {
protected:
    TestWorld world;

    /* Writes through the host path but returns the C: name of the same file, as callers of the
       process functions would give it. */
    QString script(const QString& name, const QByteArray& body) {
        writeScript(world.drive() + u'/' + name, body);
        return QStringLiteral("C:\\") + name;
    }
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

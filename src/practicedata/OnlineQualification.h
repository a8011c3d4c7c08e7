#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The search response of the online qualification confirmation, as far as the practice data keeps
// it: the institution code of its header and one entry per person found. An absent value is the
// no-data text NO_DATA.

struct TResSearchHeader {
    QString MedicalInstitutionCode;
};

struct TResultOfQualificationConfirmation {
    QString ProcessExecutionTime, QualificationConfirmationLoginId, QualificationConfirmationDate,
        QualificationValidity, InsuredCardClassification, InsurerNumber, InsuredCardSymbol,
        InsuredIdentificationNumber, InsuredBranchNumber, PersonalFamilyClassification, InsuredName,
        Name, NameOfOther, NameKana, NameOfOtherKana, Sex1, Sex2, Birthdate, Address, PostNumber,
        QualificationDate, InsuredCertificateIssuanceDate, InsuredCardValidDate,
        InsuredCardExpirationDate, InsuredPartialContributionRatio, PreschoolClassification,
        InsurerName, ElderlyRecipientCertificateDate, ElderlyRecipientValidStartDate,
        ElderlyRecipientValidEndDate, ElderlyRecipientContributionRatio, ReferenceNumber,
        PublicExpenseFlg;
};

struct TResSearch {
    TResSearchHeader MessageHeader;
    QList<TResultOfQualificationConfirmation> ResultList;
};

// The columns of "insuhistory" after MedicalInstitutionCode, in the order of its insert, and the
// field of an entry that fills each.
const QList<QPair<const char*, QString TResultOfQualificationConfirmation::*>>&
InsuhistoryEntryColumns();

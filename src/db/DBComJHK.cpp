/*
 * Adds a column to the practitioner table through a query bound to FJHKCon, so FTDBConnect must
 * exist before this module is constructed.
 */
#include "db/DBComJHK.h"

#include "db/DBConnect.h"

TFTDBComJHK* FTDBComJHK = nullptr;

TFTDBComJHK::TFTDBComJHK() : ComJHKQry(FTDBConnect ? &FTDBConnect->FJHKCon : nullptr) {}

void TFTDBComJHK::AlterCol_BDE_NOT_CHK_VERUP() {
    ComJHKQry.close();
    ComJHKQry.clearSql();
    ComJHKQry.addSql(QStringLiteral(
        "ALTER TABLE bde_cont ADD COLUMN `BDE_NOT_CHK_VERUP` tinyint(1) DEFAULT 0 "));
    ComJHKQry.execSql();
}

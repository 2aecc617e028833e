/*
 * Reads the button texts by fixed resource key through ResLoader(), so a key renamed in the
 * resources must be renamed here too.
 */
#include "AlarmOps/G.h"

Platform::ResourceLoader& G::ResLoader() { return Platform::ResourceLoader::GetForCurrentView(); }

QString G::Yes() { return ResLoader().GetString(QStringLiteral("BtnYes")); }
QString G::No() { return ResLoader().GetString(QStringLiteral("BtnNo")); }
QString G::Ok() { return ResLoader().GetString(QStringLiteral("BtnOk")); }
QString G::Cancel() { return ResLoader().GetString(QStringLiteral("BtnCancel")); }

#pragma once
#include <QString>

// Service addresses and access keys of the online features, read at run time, never built in.
// A value comes from the environment variable "VELMORA_" + key in upper case (for example
// VELMORA_WEATHERAPIKEY), else from the line "key=value" of
// $XDG_CONFIG_HOME/velmora/services.conf (~/.config/velmora/services.conf); else it is empty.
namespace Platform::ServiceSettings {
QString Value(const QString& key);
// A base address: the value without surrounding white space and trailing slashes.
QString BaseUrl(const QString& key);
// The services file this user's values are read from.
QString FilePath();
// Tests: a value that wins over the environment and the file (an empty text clears it).
void SetForTesting(const QString& key, const QString& value);
void ClearForTesting();
} // namespace Platform::ServiceSettings

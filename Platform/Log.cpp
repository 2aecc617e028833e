/*
 * Defines one logging category per area and a plain function that returns each, so that callers do
 * not depend on the names the Qt macro generates. The macro makes a function around a static
 * category, so a category is built when it is first asked for.
 */
#include "Platform/Log.h"

namespace Platform::Log {
// Filter rules match this text, so renaming it breaks rules such as velmora.store.debug=false.
// With no level given, messages from debug upwards are enabled by default.
Q_LOGGING_CATEGORY(storeCategory, "velmora.store")
Q_LOGGING_CATEGORY(alarmCategory, "velmora.alarm")
Q_LOGGING_CATEGORY(agentCategory, "velmora.agent")
Q_LOGGING_CATEGORY(shellCategory, "velmora.shell")
Q_LOGGING_CATEGORY(notifyCategory, "velmora.notify")
Q_LOGGING_CATEGORY(audioCategory, "velmora.audio")
Q_LOGGING_CATEGORY(renderCategory, "velmora.render")
Q_LOGGING_CATEGORY(netCategory, "velmora.net")
Q_LOGGING_CATEGORY(mediaCategory, "velmora.media")
Q_LOGGING_CATEGORY(worldCategory, "velmora.world")
Q_LOGGING_CATEGORY(feedsCategory, "velmora.feeds")
Q_LOGGING_CATEGORY(facesCategory, "velmora.faces")

const QLoggingCategory& Store() { return storeCategory(); }
const QLoggingCategory& Alarm() { return alarmCategory(); }
const QLoggingCategory& Agent() { return agentCategory(); }
const QLoggingCategory& Shell() { return shellCategory(); }
const QLoggingCategory& Notify() { return notifyCategory(); }
const QLoggingCategory& Audio() { return audioCategory(); }
const QLoggingCategory& Render() { return renderCategory(); }
const QLoggingCategory& Net() { return netCategory(); }
const QLoggingCategory& Media() { return mediaCategory(); }
const QLoggingCategory& World() { return worldCategory(); }
const QLoggingCategory& Feeds() { return feedsCategory(); }
const QLoggingCategory& Faces() { return facesCategory(); }
} // namespace Platform::Log

#include "Platform/Log.h"

namespace Platform::Log {
Q_LOGGING_CATEGORY(storeCategory, "velmora.store")
Q_LOGGING_CATEGORY(alarmCategory, "velmora.alarm")
Q_LOGGING_CATEGORY(agentCategory, "velmora.agent")
Q_LOGGING_CATEGORY(shellCategory, "velmora.shell")
Q_LOGGING_CATEGORY(notifyCategory, "velmora.notify")
Q_LOGGING_CATEGORY(audioCategory, "velmora.audio")
Q_LOGGING_CATEGORY(renderCategory, "velmora.render")

const QLoggingCategory& Store() { return storeCategory(); }
const QLoggingCategory& Alarm() { return alarmCategory(); }
const QLoggingCategory& Agent() { return agentCategory(); }
const QLoggingCategory& Shell() { return shellCategory(); }
const QLoggingCategory& Notify() { return notifyCategory(); }
const QLoggingCategory& Audio() { return audioCategory(); }
const QLoggingCategory& Render() { return renderCategory(); }
} // namespace Platform::Log

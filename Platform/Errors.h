#pragma once
#include <QString>
#include <stdexcept>

namespace Platform {

// Failures of the platform layer reach callers as exceptions of these types.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

class NotFoundError : public PlatformError { using PlatformError::PlatformError; };
class AlreadyExistsError : public PlatformError { using PlatformError::PlatformError; };
class InvalidCastError : public PlatformError { using PlatformError::PlatformError; };
class IoError : public PlatformError { using PlatformError::PlatformError; };
// The settings database stayed locked by another process for the whole busy wait.
class BusyError : public IoError { using IoError::IoError; };
class AccessDeniedError : public PlatformError { using PlatformError::PlatformError; };
class FormatError : public PlatformError { using PlatformError::PlatformError; };
// The operation is not offered by this object.
class NotSupportedError : public PlatformError { using PlatformError::PlatformError; };

class ArgumentOutOfRangeError : public PlatformError {
public:
    ArgumentOutOfRangeError(const QString& paramName, const QString& message)
        : PlatformError(message + QStringLiteral(" (Parameter '") + paramName + QStringLiteral("')")),
          m_paramName(paramName) {}
    QString ParamName() const { return m_paramName; }
private:
    QString m_paramName;
};

} // namespace Platform

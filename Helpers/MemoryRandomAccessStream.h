#pragma once
#include <QByteArray>
#include <QCoroTask>
#include <QIODevice>
#include <memory>

namespace Helpers {

// A random-access stream over one wrapped in-memory (or other seekable) device. Reads, writes
// and flushes start at the beginning of the data.
class MemoryRandomAccessStream {
public:
    // A new buffer over a copy of the bytes.
    explicit MemoryRandomAccessStream(const QByteArray& bytes);
    // Wraps an open device directly.
    explicit MemoryRandomAccessStream(std::unique_ptr<QIODevice> stream);

    quint64 Size() const;
    // Throws Platform::NotSupportedError for a device whose length cannot change.
    void SetSize(quint64 size);
    quint64 Position() const;
    bool CanRead() const { return true; }
    bool CanWrite() const { return true; }
    void Seek(quint64 position);
    // The wrapped device, moved to position; Platform::NotSupportedError when it cannot be read
    // (written).
    QIODevice* GetInputStreamAt(quint64 position);
    QIODevice* GetOutputStreamAt(quint64 position);
    // Up to count bytes from the start of the data.
    QCoro::Task<QByteArray> ReadAsync(qint64 count);
    // Writes at the start of the data; the number of bytes written.
    QCoro::Task<qint64> WriteAsync(QByteArray buffer);
    QCoro::Task<bool> FlushAsync();
    // Always throws Platform::NotSupportedError.
    MemoryRandomAccessStream CloneStream() const;
    // Closes and releases the wrapped device.
    void Dispose();

private:
    QIODevice& device() const;
    std::unique_ptr<QIODevice> m_stream;
};

} // namespace Helpers

/*
 * Puts a QIODevice behind a stream interface in which reading, writing and seeking share the
 * device's one position. Sizing, seeking and transfers reach the device through device(), which
 * throws once Dispose has released it. The read, write and flush coroutines rewind first, so a
 * position set with Seek does not change where they start.
 */
#include "Helpers/MemoryRandomAccessStream.h"
#include "Platform/Errors.h"

#include <QBuffer>
#include <QFileDevice>

namespace Helpers {

using Platform::NotSupportedError;

MemoryRandomAccessStream::MemoryRandomAccessStream(const QByteArray& bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadWrite);
    m_stream = std::move(buffer);
}

MemoryRandomAccessStream::MemoryRandomAccessStream(std::unique_ptr<QIODevice> stream) : m_stream(std::move(stream)) {}

QIODevice& MemoryRandomAccessStream::device() const
{
    if (!m_stream) throw Platform::PlatformError(QStringLiteral("The stream has been disposed."));
    return *m_stream;
}

quint64 MemoryRandomAccessStream::Size() const { return quint64(device().size()); }

void MemoryRandomAccessStream::SetSize(quint64 size)
{
    QIODevice& d = device();
    // Resizing the byte array does not move the buffer's position, so it is put back within range:
    // position 10 stays 10 for size 20 but becomes 4 for size 4.
    if (auto* buffer = qobject_cast<QBuffer*>(&d)) {
        const qint64 pos = buffer->pos();
        buffer->buffer().resize(qsizetype(size));
        buffer->seek(qMin(pos, qint64(size)));
        return;
    }
    if (auto* file = qobject_cast<QFileDevice*>(&d); file && file->resize(qint64(size))) return;
    throw NotSupportedError(QStringLiteral("The length of this stream cannot change."));
}

quint64 MemoryRandomAccessStream::Position() const { return quint64(device().pos()); }

void MemoryRandomAccessStream::Seek(quint64 position) { device().seek(qint64(position)); }

QIODevice* MemoryRandomAccessStream::GetInputStreamAt(quint64 position)
{
    if (!device().isReadable()) throw NotSupportedError(QStringLiteral("The stream cannot be read."));
    Seek(position);
    // The stream keeps ownership: the pointer dangles after Dispose, and a later Seek or ReadAsync
    // moves this same device.
    return m_stream.get();
}

QIODevice* MemoryRandomAccessStream::GetOutputStreamAt(quint64 position)
{
    if (!device().isWritable()) throw NotSupportedError(QStringLiteral("The stream cannot be written."));
    Seek(position);
    return m_stream.get();
}

QCoro::Task<QByteArray> MemoryRandomAccessStream::ReadAsync(qint64 count)
{
    Seek(0);
    // A negative count becomes 0 and yields an empty array.
    co_return device().read(qMax<qint64>(0, count));
}

QCoro::Task<qint64> MemoryRandomAccessStream::WriteAsync(QByteArray buffer)
{
    Seek(0);
    co_return device().write(buffer);
}

QCoro::Task<bool> MemoryRandomAccessStream::FlushAsync()
{
    Seek(0);
    if (auto* file = qobject_cast<QFileDevice*>(&device())) co_return file->flush();
    co_return true;
}

MemoryRandomAccessStream MemoryRandomAccessStream::CloneStream() const
{
    throw NotSupportedError(QStringLiteral("A memory stream cannot be cloned."));
}

void MemoryRandomAccessStream::Dispose()
{
    // The pointer is null after the first call, so a second Dispose does nothing.
    if (m_stream) m_stream->close();
    m_stream.reset();
}

} // namespace Helpers

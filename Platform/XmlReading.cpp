/*
 * Prepares XML for QXmlStreamReader and collects text from it, in steps the caller puts together.
 * DecodeDocument settles the encoding and turns bytes into a string; WithoutInternalSubset works
 * on such a string and cuts the declarations out of its DOCTYPE; InnerText reads on from a reader
 * that already stands in an element. Entity references that lost their declaration in the second
 * step are written back by name in the third.
 */
#include "Platform/XmlReading.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace Platform::XmlReading {
namespace {

QByteArray charsetOf(const QByteArray& contentType)
{
    // The lower-case copy serves only the search; the name is cut from the original at the same
    // position. From text/xml; Charset="ISO-8859-1"; x=1 the result is ISO-8859-1, without the
    // quotes.
    const int at = contentType.toLower().indexOf("charset=");
    if (at < 0) return {};
    QByteArray name = contentType.mid(at + 8);
    if (const int end = name.indexOf(';'); end >= 0) name.truncate(end);
    name = name.trimmed();
    if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"')) name = name.mid(1, name.size() - 2);
    return name.trimmed();
}

QByteArray declaredEncoding(const QByteArray& bytes)
{
    if (!bytes.startsWith("<?xml")) return {};
    const int end = bytes.indexOf("?>");
    if (end < 0) return {};
    static const QRegularExpression re(QStringLiteral(R"(encoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
    // Latin-1 maps each byte to one character, so the declaration can be searched before the real
    // encoding is known.
    const auto m = re.match(QString::fromLatin1(bytes.left(end)));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

// Index just past the end of the markup declaration starting at `from` ("<!DOCTYPE ..."),
// honouring quoted literals, comments and the bracketed internal subset; -1 when unterminated.
qsizetype doctypeEnd(const QString& s, qsizetype from, qsizetype* subsetStart)
{
    int depth = 0;
    *subsetStart = -1;
    for (qsizetype i = from + 2; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            // A literal is jumped over whole, because a bracket or '>' inside it does not end
            // anything.
            const qsizetype close = s.indexOf(c, i + 1);
            if (close < 0) return -1;
            i = close;
        } else if (s.mid(i, 4) == QLatin1String("<!--")) {
            // Comments are skipped so that an apostrophe in one is not taken for the start of a
            // literal.
            const qsizetype close = s.indexOf(QLatin1String("-->"), i + 4);
            if (close < 0) return -1;
            // This is the '>' of the comment's end; the loop's increment then steps past it, so it
            // cannot pass for the end of the declaration.
            i = close + 2;
        } else if (c == u'[') {
            if (depth == 0 && *subsetStart < 0) *subsetStart = i;
            ++depth;
        } else if (c == u']') {
            if (depth > 0) --depth;
        } else if (c == u'>' && depth == 0) {
            return i + 1;
        }
    }
    return -1;
}

} // namespace

QString DecodeDocument(const QByteArray& bytes, const QByteArray& contentType)
{
    // The charset of the content type wins, then what the first bytes show, then the XML
    // declaration, and UTF-8 when none of them names one.
    QByteArray charset = charsetOf(contentType);
    if (charset.isEmpty()) {
        // Expecting '<' first lets UTF-16 and UTF-32 be recognised even without a byte order mark:
        // 3C 00 3F 00 is UTF-16, little-endian.
        if (auto bom = QStringConverter::encodingForData(bytes, u'<'); bom) {
            QStringDecoder decoder(*bom);
            return decoder.decode(bytes);
        }
        charset = declaredEncoding(bytes);
    }
    QStringDecoder decoder(charset.isEmpty() ? "UTF-8" : charset.constData());
    // An encoding name Qt does not know falls back to UTF-8 instead of failing.
    if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    // A byte order mark still left here would stand before the XML declaration, which has to come
    // first.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

QString WithoutInternalSubset(const QString& xml)
{
    // The declaration stands in the prolog: before the first element.
    qsizetype i = 0;
    while (i < xml.size()) {
        i = xml.indexOf(u'<', i);
        if (i < 0) return xml;
        if (xml.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype close = xml.indexOf(QLatin1String("-->"), i + 4);
            if (close < 0) return xml;
            i = close + 3;
        } else if (xml.mid(i, 2) == QLatin1String("<?")) {
            const qsizetype close = xml.indexOf(QLatin1String("?>"), i + 2);
            if (close < 0) return xml;
            i = close + 2;
        } else if (xml.mid(i, 9).compare(QLatin1String("<!DOCTYPE"), Qt::CaseSensitive) == 0) {
            qsizetype subset = -1;
            const qsizetype end = doctypeEnd(xml, i, &subset);
            if (end < 0) return xml;   // unterminated: the reader reports the error
            static const QRegularExpression nameRe(QStringLiteral(R"(^<!DOCTYPE\s+([^\s\[>]+))"));
            const auto m = nameRe.match(xml.mid(i, end - i));
            // Only the root name is carried over. A declaration without a subset is rewritten too,
            // and an external identifier it had is replaced.
            const QString name = m.hasMatch() ? m.captured(1) : QStringLiteral("x");
            // An external identifier that nothing ever loads: undeclared references stay unresolved.
            return xml.left(i) + QStringLiteral("<!DOCTYPE ") + name + QStringLiteral(" SYSTEM \"about:blank\">") + xml.mid(end);
        } else {
            // Any other markup ends the prolog, so text that looks like a DOCTYPE inside an
            // element stays as it is.
            return xml;
        }
    }
    return xml;
}

QString InnerText(QXmlStreamReader& reader)
{
    QString text;
    // Counts the element whose start tag the caller has already read. The loop ends on its
    // matching end tag, with the text of nested elements included.
    int depth = 1;
    // atEnd() is also true after a parse error, so broken input gives the text gathered so far;
    // the caller can ask the reader for the error.
    while (depth > 0 && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: ++depth; break;
        case QXmlStreamReader::EndElement: --depth; break;
        case QXmlStreamReader::Characters: text += reader.text(); break;
        case QXmlStreamReader::EntityReference:
            // An unresolved reference has no text, so it is put back as written: one named b
            // becomes "&b;".
            if (reader.text().isEmpty()) text += u'&' + reader.name().toString() + u';';
            else text += reader.text();
            break;
        default: break;
        }
    }
    return text;
}

} // namespace Platform::XmlReading

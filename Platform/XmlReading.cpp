#include "Platform/XmlReading.h"

#include "Platform/Errors.h"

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

bool at(const QString& s, qsizetype i, QLatin1String what) { return QStringView(s).mid(i).startsWith(what); }

// Index just past the quoted literal that opens at `i`; -1 when it is not closed.
qsizetype literalEnd(const QString& s, qsizetype i)
{
    const qsizetype close = s.indexOf(s[i], i + 1);
    return close < 0 ? -1 : close + 1;
}

// Index of the first of `stops` at or after `i` that is not inside a quoted literal; -1 when none.
qsizetype outsideLiterals(const QString& s, qsizetype i, QStringView stops)
{
    while (i < s.size() && !stops.contains(s[i])) {
        if (s[i] == u'"' || s[i] == u'\'') {
            i = literalEnd(s, i);
            if (i < 0) return -1;
        } else {
            ++i;
        }
    }
    return i < s.size() ? i : -1;
}

// Index just past the document type declaration that starts at `from` ("<!DOCTYPE"); -1 when its
// end cannot be found. The name and external identifier may hold quoted literals; the internal
// subset ("[" ... "]") holds markup declarations (with quoted literals), processing instructions
// and comments (whose quotes are plain text), parameter-entity references and white space.
qsizetype doctypeEnd(const QString& s, qsizetype from)
{
    qsizetype i = outsideLiterals(s, from + 9, u"[>");
    if (i < 0) return -1;
    if (s[i] == u'>') return i + 1;
    ++i;
    while (i < s.size()) {
        if (at(s, i, QLatin1String("<!--"))) {
            const qsizetype close = s.indexOf(QLatin1String("-->"), i + 4);
            if (close < 0) return -1;
            i = close + 3;
        } else if (at(s, i, QLatin1String("<?"))) {
            const qsizetype close = s.indexOf(QLatin1String("?>"), i + 2);
            if (close < 0) return -1;
            i = close + 2;
        } else if (at(s, i, QLatin1String("<!"))) {
            i = outsideLiterals(s, i + 2, u">");
            if (i < 0) return -1;
            ++i;
        } else if (s[i] == u']') {
            ++i;
            while (i < s.size() && s[i].isSpace()) ++i;
            return i < s.size() && s[i] == u'>' ? i + 1 : -1;
        } else {
            ++i;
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

std::optional<QString> WithoutInternalSubset(const QString& xml)
{
    // Declarations stand in the prolog: before the first element.
    QString out;
    qsizetype copied = 0;
    qsizetype i = 0;
    while (i < xml.size()) {
        i = xml.indexOf(u'<', i);
        if (i < 0) break;
        if (at(xml, i, QLatin1String("<!--"))) {
            const qsizetype close = xml.indexOf(QLatin1String("-->"), i + 4);
            if (close < 0) break;   // the reader reports it
            i = close + 3;
        } else if (at(xml, i, QLatin1String("<?"))) {
            const qsizetype close = xml.indexOf(QLatin1String("?>"), i + 2);
            if (close < 0) break;
            i = close + 2;
        } else if (at(xml, i, QLatin1String("<!DOCTYPE"))) {
            const qsizetype end = doctypeEnd(xml, i);
            if (end < 0) return std::nullopt;   // where its declarations end is unknown: refused
            static const QRegularExpression nameRe(QStringLiteral(R"(^<!DOCTYPE\s+([^\s\[>]+))"));
            const auto m = nameRe.match(QStringView(xml).mid(i, end - i));
            const QString name = m.hasMatch() ? m.captured(1) : QStringLiteral("x");
            // An external identifier that nothing ever loads: undeclared references stay unresolved.
            out += QStringView(xml).mid(copied, i - copied);
            out += QStringLiteral("<!DOCTYPE ") + name + QStringLiteral(" SYSTEM \"about:blank\">");
            copied = i = end;
        } else {
            break;
        }
    }
    if (copied == 0) return xml;
    out += QStringView(xml).mid(copied);
    return out;
}

QString InnerText(QXmlStreamReader& reader, qsizetype& budget)
{
    QString text;
    int depth = 1;
    const auto spend = [&budget](qsizetype n) {
        if (n > budget) throw FormatError(QStringLiteral("the document's text is longer than the document"));
        budget -= n;
    };
    while (depth > 0 && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: ++depth; break;
        case QXmlStreamReader::EndElement: --depth; break;
        case QXmlStreamReader::Characters:
            spend(reader.text().size());
            text += reader.text();
            break;
        case QXmlStreamReader::EntityReference:
            if (reader.text().isEmpty()) {
                spend(reader.name().size() + 2);
                text += u'&' + reader.name().toString() + u';';
            } else {
                spend(reader.text().size());
                text += reader.text();
            }
            break;
        default: break;
        }
    }
    return text;
}

} // namespace Platform::XmlReading

#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

class QXmlStreamReader;

// Reading XML from outside (feeds): the text decoded once, no document type entity ever expanded.
namespace Platform::XmlReading {

// The document as text: by the charset of contentType when it names one, else by a byte-order
// mark, else by the XML declaration's encoding, else UTF-8.
QString DecodeDocument(const QByteArray& bytes, const QByteArray& contentType = {});

// The text with its document type declarations (if any) replaced by ones without an internal
// subset: none of their entities is declared, so none is expanded, and a reference to one stays
// an unresolved reference (see InnerText). Text without a declaration is answered unchanged;
// nullopt (refused) when a declaration's end cannot be found.
std::optional<QString> WithoutInternalSubset(const QString& xml);

// The character data of the element the reader is on (at its StartElement), child elements'
// included; an entity reference the reader could not resolve is kept as "&name;". Leaves the
// reader at the element's EndElement. Every character handed out is taken from `budget` (start it
// at the document's size: text read without expansion is never longer); Platform::FormatError
// when it would run out.
QString InnerText(QXmlStreamReader& reader, qsizetype& budget);

} // namespace Platform::XmlReading

#pragma once
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// Markup access to the spans an item of a VariableGridView states (ColSpan, RowSpan).
class GridSpans : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(GridSpans)
    QML_SINGLETON
public:
    explicit GridSpans(QObject* parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE int columnSpan(const QVariant& item) const;
    Q_INVOKABLE int rowSpan(const QVariant& item) const;
};

#pragma once
#include <QObject>
#include <QString>

namespace Helpers {

// Base of view models and bindable records: PropertyChanged carries the changed property's name.
class BindableBase : public QObject {
    Q_OBJECT
public:
    explicit BindableBase(QObject* parent = nullptr) : QObject(parent) {}

    // Stores value and raises PropertyChanged(name) when it differs from field; answers whether it did.
    template <class T> bool SetProperty(T& field, const T& value, const QString& name)
    {
        if (field == value) return false;
        field = value;
        OnPropertyChanged(name);
        return true;
    }

    void OnPropertyChanged(const QString& name) { emit PropertyChanged(name); }

signals:
    void PropertyChanged(const QString& name);
};

} // namespace Helpers

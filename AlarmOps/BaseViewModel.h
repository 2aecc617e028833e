#pragma once
#include "AlarmOps/Models/Preferences.h"
#include "Helpers/BindableBase.h"

#include <memory>

namespace AlarmOps {

// Base of view models with access to the stored preferences.
class BaseViewModel : public Helpers::BindableBase {
    Q_OBJECT
public:
    ~BaseViewModel() override = default;

    // Freshly read from storage on every call (never null). When the stored record cannot be
    // read, the defaults are saved and read again.
    std::shared_ptr<Models::Preferences> Prefs() const;
    // Saves a non-null record; null is ignored.
    void SetPrefs(const std::shared_ptr<Models::Preferences>& value);
    void SetPrefs(const Models::Preferences& value);

protected:
    explicit BaseViewModel(QObject* parent = nullptr) : Helpers::BindableBase(parent) {}
};

} // namespace AlarmOps

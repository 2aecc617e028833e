#pragma once
#include "AlarmOps/Interfaces/ISubView.h"
#include "AlarmOps/Interfaces/SubViewEventArgs.h"

#include <QQuickItem>

namespace AlarmOps::Interfaces {

// Base of every view the main page hosts: a 400 ms fade in (LoadView) and out (UnLoadView),
// and the events through which the view asks the host to close it or to refresh dependent data.
class SubViewBase : public QQuickItem, public ISubView {
    Q_OBJECT
public:
    static constexpr int FadeDurationMs = 400;

    explicit SubViewBase(QQuickItem* parent = nullptr);

    void LoadView(SubViewType type) override;
    void UnLoadView() override;
    bool CloseSubPopup() override { return false; }
    QCoro::Task<bool> Save() override;
    QObject* AsObject() override { return this; }

    SubViewType CurrentSubViewType() const { return _subViewType; }

    // Called by a view that wants to be closed / that changed data other parts of the page show.
    Q_INVOKABLE void CloseView();
    Q_INVOKABLE void InvokeRefreshDataEvent();

signals:
    void LoadViewCompletedEvent(QObject* sender);
    void UnLoadViewCompletedEvent(QObject* sender);
    void CloseViewEvent(QObject* sender, const AlarmOps::Interfaces::SubViewEventArgs& args);
    void RefreshDependentData(QObject* sender, const AlarmOps::Interfaces::SubViewEventArgs& args);

protected:
    SubViewType _subViewType = SubViewType::Unknown;
};

} // namespace AlarmOps::Interfaces

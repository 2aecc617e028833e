/*
 * Fades a view in and out and tells the host when each fade has ended, so that the host can wait
 * for the signal before it goes on. LoadView also records the view's kind, which the close and
 * refresh signals carry; until then they carry Unknown.
 */
#include "AlarmOps/Interfaces/SubViewBase.h"
#include "AlarmOps/Interfaces/Animations.h"

#include <QPropertyAnimation>

namespace AlarmOps::Interfaces {

SubViewBase::SubViewBase(QQuickItem* parent) : QQuickItem(parent) {}

void SubViewBase::LoadView(SubViewType type)
{
    _subViewType = type;
    QPropertyAnimation* fade = Animations::FadeElement(this, FadeDurationMs, 0.0, 1.0);
    // Connected before start so that the end of the fade cannot be missed; with this as context,
    // the connection ends if the view is destroyed first.
    connect(fade, &QAbstractAnimation::finished, this, [this] { emit LoadViewCompletedEvent(this); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void SubViewBase::UnLoadView()
{
    QPropertyAnimation* fade = Animations::FadeElement(this, FadeDurationMs, 1.0, 0.0);
    connect(fade, &QAbstractAnimation::finished, this, [this] { emit UnLoadViewCompletedEvent(this); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

QCoro::Task<bool> SubViewBase::Save()
{
    // The base has nothing to save and reports false; views with data override this.
    co_return false;
}

void SubViewBase::CloseView()
{
    emit CloseViewEvent(this, SubViewEventArgs(_subViewType));
}

void SubViewBase::InvokeRefreshDataEvent()
{
    emit RefreshDependentData(this, SubViewEventArgs(_subViewType));
}

} // namespace AlarmOps::Interfaces

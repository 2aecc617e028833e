#pragma once
#include "AlarmOps/Interfaces/IClockView.h"
#include "AlarmOps/Interfaces/SubViewBase.h"
#include "AlarmOps/Models/Fwd.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace Helpers { class ClockTimer; }
class FeedTicker;

// What every clock face (main and sleep, LED and analog) shares: its own one-second timer on the
// whole wall-clock second, the three sizing columns and the full-date line; for the main faces,
// the hooks of the feed ticker they host.
class ClockFaceBase : public AlarmOps::Interfaces::SubViewBase, public AlarmOps::Interfaces::IClockView {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double leftColumnWidth READ LeftColumnWidth NOTIFY clockSizeChanged)
    Q_PROPERTY(double centerColumnWidth READ CenterColumnWidth NOTIFY clockSizeChanged)
    Q_PROPERTY(double rightColumnWidth READ RightColumnWidth NOTIFY clockSizeChanged)
    Q_PROPERTY(QString fullDateText READ FullDateText NOTIFY fullDateChanged)
    Q_PROPERTY(QColor backdropColor READ BackdropColor NOTIFY backdropChanged)
public:
    explicit ClockFaceBase(QQuickItem* parent = nullptr);
    ~ClockFaceBase() override;

    // IClockView: the side columns get (1 - size) / 2 each, the centre `size` (star widths).
    void SetClockSize(double size) override;
    void StartClock() override;
    void StopClock() override;
    bool IsClockRunning() const;

    double LeftColumnWidth() const { return m_left; }
    double CenterColumnWidth() const { return m_center; }
    double RightColumnWidth() const { return m_right; }
    QString FullDateText() const { return m_fullDate; }
    // The plain colour behind the face on the main page (the window colour or the single-colour
    // background); transparent while a picture (or anything unknown) lies behind it. Over a plain
    // colour a face draws its background opaque, so a tick repaints without blending.
    QColor BackdropColor() const { return m_backdrop; }

    // The live preferences, or the defaults while none are loaded.
    static const AlarmOps::Models::Preferences& Prefs();
    // A colour name of the table, or the default foreground colour for a name outside it.
    static QColor ColorFromName(const QString& name);
    static QDateTime Now();
    static QString TwoDigits(int n);
    // 12-hour form without a leading zero (0 shows 12), else two-digit 24-hour form.
    static QString FormatHour(int hour, bool use12HourFormat);
    // The locale's AM or PM designator for the hour.
    static QString FormatAmPm(int hour);
    // The full-date line of the current time.
    static QString FullDate(const QDateTime& now);
    // Places `child` in `container`, filling it as the container's size changes.
    static void FillContainer(QQuickItem* child, QQuickItem* container);
    // Removes (and deletes) every child item of `container`.
    static void ClearContainer(QQuickItem* container);

    // Called on every tick of the face's timer; the revealed feed ticker steps after it.
    virtual void Timer_Tick() = 0;

signals:
    void clockSizeChanged();
    void fullDateChanged();
    void backdropChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    Helpers::ClockTimer& Timer() const { return *m_timer; }
    // Stops the timer and removes the tick handler for good (the face is unloaded).
    void UnhookTimer();
    void UpdateFullDate();
    // The end of a main face's loaded handler: finds the feed ticker it hosts and reveals it;
    // from then on every tick ends with the ticker's step for the current second.
    void RevealFeedTicker();

private slots:
    void updateBackdrop();

private:
    void watchBackdrop();
    QList<QMetaObject::Connection> m_backdropWatch;
    // The page's single-colour canvas and its two pictures (null where missing), while watched.
    QList<QPointer<QQuickItem>> m_backdropItems;
    QColor m_backdrop = QColor(Qt::transparent);
    std::unique_ptr<Helpers::ClockTimer> m_timer;
    QPointer<FeedTicker> m_feedTicker;
    double m_left = 0.05, m_center = 0.9, m_right = 0.05;
    QString m_fullDate;
};

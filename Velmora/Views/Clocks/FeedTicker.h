#pragma once
#include "FBApi/Models.h"
#include "RSS/Models/RSSFeed.h"

#include <QColor>
#include <QCoroTask>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

// The feed ticker under the main clock faces: one news, custom-feed or wall item at a time,
// stepped every FeedChangeDelay seconds, reloaded every OnlineFeedRefreshInterval minutes. A face
// hosts one (FeedTicker.qml) and calls its two hooks: Reveal() at the end of its loaded handler,
// Tick(second) at the end of its one-second tick.
class FeedTicker : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(FeedTickerBase)
    Q_PROPERTY(QColor foregroundColor READ ForegroundColor WRITE SetForegroundColor NOTIFY foregroundColorChanged)
    Q_PROPERTY(bool feedsShown READ FeedsShown NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ Busy NOTIFY stateChanged)
    Q_PROPERTY(bool reloadVisible READ ReloadVisible NOTIFY stateChanged)
    Q_PROPERTY(bool rssVisible READ RssVisible NOTIFY stateChanged)
    Q_PROPERTY(bool facebookVisible READ FacebookVisible NOTIFY stateChanged)
    Q_PROPERTY(QString rssTitle READ RssTitle NOTIFY textChanged)
    Q_PROPERTY(QString rssDate READ RssDate NOTIFY textChanged)
    Q_PROPERTY(QString fbTitle READ FbTitle NOTIFY textChanged)
    Q_PROPERTY(QString fbDate READ FbDate NOTIFY textChanged)
public:
    using WallPost = std::shared_ptr<FBApi::Models::FacebookWallPost>;

    explicit FeedTicker(QQuickItem* parent = nullptr);
    ~FeedTicker() override;

    // The ticker a face hosts (the first under it), or null.
    static FeedTicker* Of(QQuickItem* face);

    // Hooks of the faces.
    void Reveal();
    void Tick(int second);

    Q_INVOKABLE void BtnReloadFeeds_Tapped();
    Q_INVOKABLE void BtnPrevFeedItem_Tapped();
    Q_INVOKABLE void BtnNextFeedItem_Tapped();
    Q_INVOKABLE void CurrentRSSFeed_Tapped();
    Q_INVOKABLE void CurrentFacebookFeed_Tapped();

    QCoro::Task<> LoadFeeds();
    QCoro::Task<> MinuteElapsed();
    void ShowNextFeedItem();
    void ShowPreviousFeedItem();
    void ShowCurrentRSSFeed();
    void ShowNextRSSFeed();
    void ShowPreviousRSSFeed();
    void ShowCurrentFacebookWallPost();
    void ShowNextFacebookWallPost();
    void ShowPreviousFacebookWallPost();

    // The services.conf key of the social network's home page.
    static inline const QString FacebookHomeUrlSetting = QStringLiteral("FacebookHomeUrl");

    QColor ForegroundColor() const { return m_foreground; }
    void SetForegroundColor(const QColor& c);
    bool FeedsShown() const { return m_feedsShown; }
    bool Busy() const { return m_busy; }
    bool ReloadVisible() const { return m_reloadVisible; }
    bool RssVisible() const { return m_rssVisible; }
    bool FacebookVisible() const { return m_facebookVisible; }
    QString RssTitle() const { return m_rssTitle; }
    QString RssDate() const { return m_rssDate; }
    QString FbTitle() const { return m_fbTitle; }
    QString FbDate() const { return m_fbDate; }

    // State, for the tests.
    int MinutesElapsedForFeedsRefresh() const { return _minutesElapsedForFeedsRefresh; }
    bool IsFeedRefreshInProgress() const { return _isFeedRefreshInProgress; }
    bool IsFeedChangeAllowed() const { return _isFeedChangeAllowed; }
    std::shared_ptr<RSS::Models::RSSFeed> CurrentRSSFeed() const { return _currentRSSFeed; }
    WallPost CurrentFacebookWallPost() const { return _currentFacebookWallPost; }

signals:
    void foregroundColorChanged();
    void stateChanged();
    void textChanged();
    // A load has ended (also one that was dropped).
    void feedsLoaded();

private slots:
    void onShowFeedsCompleted();
    void onFadeOutCompleted();

private:
    enum class Step { Next, Previous };
    void requestStep(Step step);
    void setRssTexts();
    void setFacebookTexts();
    void setState(bool& field, bool value);
    QObject* storyboard(const char* name) const;

    int _minutesElapsedForFeedsRefresh = 0;
    std::optional<RSS::Models::RSSFeedList> _rssFeeds;
    std::shared_ptr<RSS::Models::RSSFeed> _currentRSSFeed;
    std::optional<QList<WallPost>> _facebookWallPosts;
    WallPost _currentFacebookWallPost;
    bool _isFeedRefreshInProgress = false;
    bool _isFeedChangeAllowed = false;

    quint64 m_loadSerial = 0;        // the latest load; an older one's reply is dropped
    QList<Step> m_pendingSteps;      // steps waiting for the fade-out to end
    bool m_fadingOut = false;
    bool m_revealHooked = false;
    bool m_fadeHooked = false;
    QColor m_foreground = QColor(Qt::white);
    bool m_feedsShown = true, m_busy = false, m_reloadVisible = false, m_rssVisible = false, m_facebookVisible = false;
    QString m_rssTitle, m_rssDate, m_fbTitle, m_fbDate;
};

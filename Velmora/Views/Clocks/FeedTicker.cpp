/*
 * Loads news or wall posts and shows them one at a time, stepping on clock ticks or button taps.
 * Reveal starts the show animation, whose end triggers the first load; Tick then steps the items
 * and counts minutes towards the next reload. LoadFeeds is a coroutine, so loads can overlap: each
 * takes a serial number, and only the latest may change the items or clear the busy state. Steps
 * are queued while the fade-out runs and applied when it ends, before the fade-in. The QML
 * animations are looked up by object name, and the ticker still works when they are absent.
 */
#include "Velmora/Views/Clocks/FeedTicker.h"

#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "FBApi/FB.h"
#include "Helpers/ListManager.h"
#include "Platform/Globalization.h"
#include "Platform/Launcher.h"
#include "Platform/Log.h"
#include "Platform/NetworkInformation.h"
#include "Platform/ServiceSettings.h"
#include "RSS/Lists/NewsCategory.h"
#include "RSS/RSSApi.h"

#include <QPointer>

using AlarmOps::Models::FeedType;
using AlarmOps::Models::Preferences;

namespace {

const Preferences& prefs()
{
    if (G::Prefs) return *G::Prefs;
    static const Preferences defaults = AlarmOps::PreferenceOps::CreateDefaultPreferences();
    return defaults;
}

// Text made up only of white space counts as empty.
bool hasText(const QString& s) { return !s.trimmed().isEmpty(); }

} // namespace

FeedTicker::FeedTicker(QQuickItem* parent) : QQuickItem(parent) {}

FeedTicker::~FeedTicker() = default;

FeedTicker* FeedTicker::Of(QQuickItem* face) { return face ? face->findChild<FeedTicker*>() : nullptr; }

void FeedTicker::SetForegroundColor(const QColor& c)
{
    if (c == m_foreground) return;
    m_foreground = c;
    emit foregroundColorChanged();
}

void FeedTicker::setState(bool& field, bool value)
{
    // All the flags share one signal, so unchanged values are filtered out here to spare the
    // bindings.
    if (field == value) return;
    field = value;
    emit stateChanged();
}

QObject* FeedTicker::storyboard(const char* name) const { return findChild<QObject*>(QLatin1String(name)); }

void FeedTicker::Reveal()
{
    if (!prefs().ShowFeeds) {
        setState(m_feedsShown, false);
        return;
    }
    setState(m_feedsShown, true);
    QObject* sb = storyboard("SbShowFeeds");
    // With no animation there is no finished signal to wait for, so loading starts directly.
    if (!sb) {
        LoadFeeds();
        return;
    }
    // Connected once only; a second connection would start two loads each time the animation ends.
    if (!m_revealHooked) {
        m_revealHooked = true;
        // The animation is known only as a QObject, hence the text-based connect.
        connect(sb, SIGNAL(finished()), this, SLOT(onShowFeedsCompleted()));
    }
    QMetaObject::invokeMethod(sb, "restart");
}

void FeedTicker::onShowFeedsCompleted() { LoadFeeds(); }

// Steps follow the second within the minute, not the time since the last step: a delay of 15 steps
// at 0, 15, 30 and 45, while a delay of 40 steps at 0 and 40. During a load nothing steps and no
// minute is counted.
void FeedTicker::Tick(int second)
{
    const Preferences& p = prefs();
    if (!p.ShowFeeds) return;
    if (_isFeedChangeAllowed) {
        if (_isFeedRefreshInProgress) return;
        // A delay of 0 (a damaged record) never steps on its own; the buttons still do.
        if (p.FeedChangeDelay > 0 && quint32(second) % p.FeedChangeDelay == 0) ShowNextFeedItem();
    }
    if (!_isFeedRefreshInProgress && second == 0) MinuteElapsed();
}

QCoro::Task<> FeedTicker::MinuteElapsed()
{
    ++_minutesElapsedForFeedsRefresh;
    // With an interval of 5, the fifth counted minute starts the load.
    if (quint32(_minutesElapsedForFeedsRefresh) < prefs().OnlineFeedRefreshInterval || _isFeedRefreshInProgress) co_return;
    _isFeedRefreshInProgress = true;
    // The ticker can be destroyed while the load is awaited, so no member may be touched
    // afterwards until this pointer has been checked.
    QPointer<FeedTicker> self(this);
    // If this is 4, the load below becomes 5. A reload tapped meanwhile makes it 6, and 6 <= 5
    // fails, so the flag is left to that newer load. Offline, the serial stays at 4 and the flag
    // is cleared here.
    const quint64 before = m_loadSerial;
    co_await LoadFeeds();
    if (!self) co_return;
    // Reset even when the load failed or the network was down, so the next attempt comes after a
    // full interval.
    _minutesElapsedForFeedsRefresh = 0;
    // A newer load (the reload button) clears the flag itself when it ends.
    if (m_loadSerial <= before + 1) _isFeedRefreshInProgress = false;
}

QCoro::Task<> FeedTicker::LoadFeeds()
{
    // Checked before the serial is raised, so an offline attempt does not invalidate a load
    // already running. It emits no feedsLoaded.
    if (!Platform::NetworkInformation::IsNetworkAvailable()) {
        setState(m_reloadVisible, true);
        co_return;
    }
    const quint64 serial = ++m_loadSerial;
    QPointer<FeedTicker> self(this);
    setState(m_busy, true);
    _isFeedRefreshInProgress = true;
    const Preferences& p = prefs();
    // Copied before any wait, so the whole load works with one feed type.
    const FeedType type = p.FeedType;
    try {
        if (type == FeedType::RSS) {
            // The region is looked up only while no country code is set, and the result is kept in
            // the global for later loads.
            if (!hasText(G::HomeCountryCode)) G::HomeCountryCode = Platform::Globalization::GeographicRegionCode();
            std::optional<RSS::Lists::NewsCategory> category = RSS::Lists::NewsCategory::GetCategoryById(p.RSSFeedCategoryId);
            if (hasText(G::HomeCountryCode) && category) {
                category->CountryCode = G::HomeCountryCode.toLower();
                auto feeds = co_await RSS::RSSApi::GetGoogleNewsRSSFeed(*category);
                // self is tested first, because m_loadSerial belongs to the ticker and cannot be
                // read once it is gone. An older load's reply is dropped.
                if (self && serial == m_loadSerial) {
                    _rssFeeds = std::move(feeds);
                    ShowCurrentRSSFeed();
                }
            } else if (!category) {
                qCWarning(Platform::Log::Feeds(), "no news category %d", p.RSSFeedCategoryId);
            }
        } else if (type == FeedType::CustomRSS) {
            if (hasText(p.CustomRSSFeedUrl)) {
                auto feeds = co_await RSS::RSSApi::GetCustomRSSFeed(p.CustomRSSFeedUrl);
                if (self && serial == m_loadSerial) {
                    _rssFeeds = std::move(feeds);
                    ShowCurrentRSSFeed();
                }
            }
        } else {
            const QList<FBApi::Models::FacebookWallPost> posts = co_await FBApi::FB::GetFacebookWallPosts();
            if (self && serial == m_loadSerial) {
                QList<WallPost> list;
                // Each post is held by a shared pointer, so the one on display stays alive when a
                // reload replaces the list.
                for (const auto& post : posts) list.append(std::make_shared<FBApi::Models::FacebookWallPost>(post));
                _facebookWallPosts = std::move(list);
                ShowCurrentFacebookWallPost();
            }
        }
    } catch (const std::exception& e) {
        // The lists are replaced only after a reply arrives, so a failed request leaves the
        // earlier items on display.
        qCWarning(Platform::Log::Feeds(), "loading the feeds failed: %s", e.what());
    } catch (...) {
        qCWarning(Platform::Log::Feeds(), "loading the feeds failed");
    }
    if (!self) co_return;
    // A superseded load must not clear these, since the newer one is still running.
    if (serial == m_loadSerial) {
        _isFeedRefreshInProgress = false;
        setState(m_busy, false);
    }
    emit feedsLoaded();
}

void FeedTicker::setRssTexts()
{
    // Needs a current item; the callers set it just before.
    m_rssDate = _currentRSSFeed->HumanizedPubDate;
    m_rssTitle = _currentRSSFeed->Title;
    emit textChanged();
}

void FeedTicker::setFacebookTexts()
{
    m_fbDate = _currentFacebookWallPost->CreatedDate;
    if (hasText(_currentFacebookWallPost->Story)) m_fbTitle = _currentFacebookWallPost->Story;
    else if (hasText(_currentFacebookWallPost->Message)) m_fbTitle = _currentFacebookWallPost->Message;
    emit textChanged();
}

void FeedTicker::ShowCurrentRSSFeed()
{
    if (_rssFeeds && !_rssFeeds->isEmpty()) {
        // Each successful load starts again at the first item, which also keeps the current item a
        // member of the new list for later stepping.
        _currentRSSFeed = _rssFeeds->first();
        setRssTexts();
        setState(m_reloadVisible, false);
        setState(m_rssVisible, true);
        _isFeedChangeAllowed = true;
    } else {
        setState(m_reloadVisible, true);
        setState(m_rssVisible, false);
        // Blocks both the timer and the buttons from stepping until a load brings items.
        _isFeedChangeAllowed = false;
    }
}

void FeedTicker::ShowCurrentFacebookWallPost()
{
    if (_facebookWallPosts && !_facebookWallPosts->isEmpty()) {
        _currentFacebookWallPost = _facebookWallPosts->first();
        setFacebookTexts();
        setState(m_reloadVisible, false);
        setState(m_facebookVisible, true);
        _isFeedChangeAllowed = true;
    } else {
        setState(m_reloadVisible, true);
        setState(m_facebookVisible, false);
        _isFeedChangeAllowed = false;
    }
}

void FeedTicker::ShowNextFeedItem() { requestStep(Step::Next); }
void FeedTicker::ShowPreviousFeedItem() { requestStep(Step::Previous); }

// Each request makes exactly one step, after the fade-out; requests during a fade-out wait for it.
void FeedTicker::requestStep(Step step)
{
    if (!_isFeedChangeAllowed) return;
    // Queued before the fade check, so a tap during a running fade-out is kept and not lost.
    m_pendingSteps.append(step);
    if (m_fadingOut) return;
    QObject* out = storyboard("SbFadeOutFeed");
    if (!out) {
        // Without a fade-out the step is applied at once, through the same path.
        onFadeOutCompleted();
        return;
    }
    m_fadingOut = true;
    // A fade-in that is still running is stopped before the fade-out begins.
    if (QObject* in = storyboard("SbFadeInFeed")) QMetaObject::invokeMethod(in, "stop");
    if (!m_fadeHooked) {
        m_fadeHooked = true;
        connect(out, SIGNAL(finished()), this, SLOT(onFadeOutCompleted()));
    }
    QMetaObject::invokeMethod(out, "restart");
}

void FeedTicker::onFadeOutCompleted()
{
    m_fadingOut = false;
    // The queue is emptied before the steps are replayed. Next, Next, Previous queued during one
    // fade-out makes three moves but only one fade-in.
    const QList<Step> steps = std::exchange(m_pendingSteps, {});
    const FeedType type = prefs().FeedType;
    for (Step s : steps) {
        if (type == FeedType::RSS || type == FeedType::CustomRSS) s == Step::Next ? ShowNextRSSFeed() : ShowPreviousRSSFeed();
        else s == Step::Next ? ShowNextFacebookWallPost() : ShowPreviousFacebookWallPost();
    }
    if (QObject* in = storyboard("SbFadeInFeed")) QMetaObject::invokeMethod(in, "restart");
}

void FeedTicker::ShowNextRSSFeed()
{
    // With a single item there is nowhere to step, so the text stays as it is.
    if (!_rssFeeds || _rssFeeds->size() <= 1) return;
    _currentRSSFeed = Helpers::ListManager::GetNextInList(*_rssFeeds, _currentRSSFeed);
    setRssTexts();
}

void FeedTicker::ShowPreviousRSSFeed()
{
    if (!_rssFeeds || _rssFeeds->size() <= 1) return;
    _currentRSSFeed = Helpers::ListManager::GetPreviousInList(*_rssFeeds, _currentRSSFeed);
    setRssTexts();
}

void FeedTicker::ShowNextFacebookWallPost()
{
    if (!_facebookWallPosts || _facebookWallPosts->size() <= 1) return;
    _currentFacebookWallPost = Helpers::ListManager::GetNextInList(*_facebookWallPosts, _currentFacebookWallPost);
    setFacebookTexts();
}

void FeedTicker::ShowPreviousFacebookWallPost()
{
    if (!_facebookWallPosts || _facebookWallPosts->size() <= 1) return;
    _currentFacebookWallPost = Helpers::ListManager::GetPreviousInList(*_facebookWallPosts, _currentFacebookWallPost);
    setFacebookTexts();
}

// Not awaited; the new serial makes any load still running obsolete.
void FeedTicker::BtnReloadFeeds_Tapped() { LoadFeeds(); }
void FeedTicker::BtnPrevFeedItem_Tapped() { ShowPreviousFeedItem(); }
void FeedTicker::BtnNextFeedItem_Tapped() { ShowNextFeedItem(); }

void FeedTicker::CurrentRSSFeed_Tapped()
{
    if (!_currentRSSFeed) return;
    if (!Platform::Launcher::LaunchUri(_currentRSSFeed->Link))
        qCWarning(Platform::Log::Feeds(), "feed link not opened: only http and https addresses are");
}

// Opens the configured home page, not the post itself, whereas a tap on a news item opens that
// item's own link.
void FeedTicker::CurrentFacebookFeed_Tapped()
{
    const QString home = Platform::ServiceSettings::Value(FacebookHomeUrlSetting);
    if (home.isEmpty()) {
        qCWarning(Platform::Log::Feeds(), "no social network home page: set %s in %s", qPrintable(FacebookHomeUrlSetting),
                  qPrintable(Platform::ServiceSettings::FilePath()));
        return;
    }
    if (!Platform::Launcher::LaunchUri(home)) qCWarning(Platform::Log::Feeds(), "social network home page is not an http(s) address");
}

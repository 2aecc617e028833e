#include "Platform/GraphicsChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QThreadPool>

namespace Platform {

namespace {
Q_LOGGING_CATEGORY(choiceTrace, "velmora.render.choice", QtInfoMsg)

bool truthy(const QByteArray& v)
{
    const QByteArray t = v.trimmed().toLower();
    return !t.isEmpty() && t != "0" && t != "false" && t != "no";
}
} // namespace

bool GraphicsChoice::IsSoftwareOnlyPlatform(const QString& platform)
{
    static const QStringList names = {QStringLiteral("offscreen"), QStringLiteral("minimal"), QStringLiteral("vnc"),
                                      QStringLiteral("linuxfb"), QStringLiteral("vkkhrdisplay")};
    return names.contains(platform.section(QLatin1Char(':'), 0, 0).trimmed().toLower());
}

bool GraphicsChoice::IsSoftwareDriver(const QString& driver)
{
    // vgem/vkms: virtual; the rest are virtual-machine or display-only adapters without a 3D
    // engine of their own (Mesa draws through llvmpipe on them).
    static const QStringList names = {QStringLiteral("vgem"),        QStringLiteral("vkms"),
                                      QStringLiteral("virtio_gpu"),  QStringLiteral("virtio-gpu"),
                                      QStringLiteral("qxl"),         QStringLiteral("bochs"),
                                      QStringLiteral("bochs-drm"),   QStringLiteral("cirrus"),
                                      QStringLiteral("cirrus-qemu"), QStringLiteral("vboxvideo"),
                                      QStringLiteral("hyperv_drm"),  QStringLiteral("simpledrm"),
                                      QStringLiteral("udl"),         QStringLiteral("evdi"),
                                      QStringLiteral("ast"),         QStringLiteral("mgag200")};
    return names.contains(driver.trimmed().toLower());
}

GraphicsChoice::Backend GraphicsChoice::Choose(const Probe& probe)
{
    if (!probe.QuickBackend.trimmed().isEmpty() || !probe.RhiBackend.trimmed().isEmpty()) return Backend::UserChoice;
    if (IsSoftwareOnlyPlatform(probe.Platform) || probe.SoftwareGlForced) return Backend::Software;
    for (const RenderNode& node : probe.RenderNodes) {
        // A node whose driver cannot be read is taken for hardware (a driver we do not know).
        if (!IsSoftwareDriver(node.Driver)) return Backend::OpenGL;
    }
    return Backend::Software;
}

GraphicsChoice::Probe GraphicsChoice::Detect(const QString& platformName, const QString& drmRoot)
{
    Probe p;
    p.QuickBackend = qEnvironmentVariable("QT_QUICK_BACKEND");
    if (p.QuickBackend.isEmpty()) p.QuickBackend = qEnvironmentVariable("QMLSCENE_DEVICE");
    p.RhiBackend = qEnvironmentVariable("QSG_RHI_BACKEND");
    p.Platform = platformName;
    p.SoftwareGlForced = truthy(qgetenv("LIBGL_ALWAYS_SOFTWARE"));
    const QDir dir(drmRoot);
    for (const QString& name : dir.entryList({QStringLiteral("renderD*")}, QDir::AllEntries | QDir::System)) {
        const QFileInfo driver(dir.filePath(name + QStringLiteral("/device/driver")));
        p.RenderNodes.append({name, QFileInfo(driver.symLinkTarget()).fileName()});
    }
    return p;
}

QString GraphicsChoice::PlatformBeforeApplication(int argc, char** argv)
{
    for (int i = 1; argv && i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0) return QString::fromLocal8Bit(argv[i + 1]);
    }
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

bool GraphicsChoice::RendersWithGl(const Probe& probe)
{
    switch (Choose(probe)) {
    case Backend::OpenGL: return true;
    case Backend::Software: return false;
    case Backend::UserChoice: break;
    }
    const QString quick = probe.QuickBackend.trimmed().toLower();
    if (quick == QLatin1String("software") || quick == QLatin1String("softwarecontext") || quick == QLatin1String("openvg")) return false;
    const QString rhi = probe.RhiBackend.trimmed().toLower();
    // Without a named RHI backend Qt Quick renders through OpenGL on Linux.
    return rhi.isEmpty() || rhi == QLatin1String("opengl") || rhi == QLatin1String("gl") || rhi == QLatin1String("gles2");
}

const char* GraphicsChoice::Name(Backend b)
{
    switch (b) {
    case Backend::UserChoice: return "user choice";
    case Backend::Software: return "software";
    case Backend::OpenGL: return "opengl";
    }
    return "?";
}

GraphicsChoice::Backend GraphicsChoice::ApplyBeforeFirstWindow()
{
    // A frame requested by a change renders in the same wake-up (Qt waits 5 ms by default).
    if (qEnvironmentVariableIsEmpty("QT_QPA_UPDATE_IDLE_TIME")) qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    // QT_MAX_CACHED_GLYPH_SIZE stays at Qt's default: the FreeType engine caches glyphs up to its
    // built-in 64 px only, and the raster engine drops a glyph it asks the cache for above that.
    const Probe probe = Detect(QGuiApplication::platformName());
    const Backend b = Choose(probe);
    if (b == Backend::Software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // The raster engine splits every large translucent fill and image scaling over the
        // global thread pool and waits for it: with a thread per core, each frame wakes them all.
        // One pooled thread does it without waking every core.
        QThreadPool::globalInstance()->setMaxThreadCount(1);
    }
    if (b == Backend::OpenGL) QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    qCDebug(choiceTrace, "renderer: %s (platform %s, %lld render node(s))", Name(b), qPrintable(probe.Platform),
            static_cast<long long>(probe.RenderNodes.size()));
    return b;
}

} // namespace Platform

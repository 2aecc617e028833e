#pragma once
#include <QList>
#include <QString>

namespace Platform {

// Which scene-graph backend the windows use, decided before the first window exists and
// without loading any GL library: the software renderer wherever there is no hardware GPU
// (no DRM render node, or only software/virtual ones), OpenGL through the RHI on a real GPU.
// A backend the user named (QT_QUICK_BACKEND, QSG_RHI_BACKEND) is left alone.
class GraphicsChoice {
public:
    enum class Backend { UserChoice, Software, OpenGL };

    struct RenderNode {
        QString Name;     // "renderD128"
        QString Driver;   // kernel driver bound to the device ("i915", "amdgpu", "vgem" ...)
    };

    // What the detection sees.
    struct Probe {
        QString QuickBackend;        // QT_QUICK_BACKEND (or QMLSCENE_DEVICE)
        QString RhiBackend;          // QSG_RHI_BACKEND
        QString Platform;            // the Qt platform plugin ("xcb", "wayland", "offscreen" ...)
        bool SoftwareGlForced = false; // LIBGL_ALWAYS_SOFTWARE set to a true value
        QList<RenderNode> RenderNodes;
    };

    static Backend Choose(const Probe& probe);
    // True for a platform plugin that never presents through a GPU ("offscreen", "vnc" ...).
    static bool IsSoftwareOnlyPlatform(const QString& platform);
    // True for a kernel driver known to render in software or to be a virtual device.
    static bool IsSoftwareDriver(const QString& driver);

    // The environment and /sys/class/drm (drmRoot overrides the folder for tests).
    static Probe Detect(const QString& platformName, const QString& drmRoot = QStringLiteral("/sys/class/drm"));
    // The platform plugin the application object will load, read before it exists: the
    // "-platform" argument, else QT_QPA_PLATFORM; empty for Qt's default (a windowing system).
    static QString PlatformBeforeApplication(int argc, char** argv);
    // Whether the windows will render through OpenGL: the OpenGL choice, or a user choice that
    // is neither the software renderer nor another RHI backend.
    static bool RendersWithGl(const Probe& probe);

    // Detects, chooses and applies the choice (QQuickWindow::setGraphicsApi); also lets a
    // requested frame render at once instead of after Qt's 5 ms update delay, and on the
    // software renderer keeps the global thread pool to one thread. Call after the application
    // object exists and before the first window is created.
    static Backend ApplyBeforeFirstWindow();

    static const char* Name(Backend b);
};

} // namespace Platform

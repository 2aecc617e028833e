#pragma once
#include "AlarmOps/Interfaces/SubViewBase.h"
#include "Velmora/Views/Modals/AddEditNameContentDialog.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace AlarmOps::ViewModels { class ManageThemesViewModel; }

namespace Velmora::Views::SubViews {

// The theme manager: pick a theme, see its pictures, create, rename and delete user themes, add
// pictures to a user theme and delete them, and pick the colour of the plain-colour theme.
// Choosing a theme here does not change the active one. Markup: ManageThemes.qml.
class ManageThemes : public AlarmOps::Interfaces::SubViewBase {
    Q_OBJECT
    QML_NAMED_ELEMENT(ManageThemesBase)
    Q_PROPERTY(QStringList themeNames READ ThemeNames NOTIFY viewChanged)
    Q_PROPERTY(QString selectedTheme READ SelectedTheme NOTIFY viewChanged)
    Q_PROPERTY(int selectedThemeIndex READ SelectedThemeIndex NOTIFY viewChanged)
    Q_PROPERTY(QVariantList imageRows READ ImageRows NOTIFY viewChanged)
    Q_PROPERTY(QStringList selectedImages READ SelectedImages NOTIFY viewChanged)
    Q_PROPERTY(QVariantList colorRows READ ColorRows CONSTANT)
    Q_PROPERTY(QString selectedColorName READ SelectedColorName NOTIFY viewChanged)
    Q_PROPERTY(bool showColors READ ShowColors NOTIFY viewChanged)
    Q_PROPERTY(bool isBusy READ IsBusy NOTIFY viewChanged)
public:
    explicit ManageThemes(QQuickItem* parent = nullptr);
    ~ManageThemes() override;

    Q_INVOKABLE void ManageThemes_Loaded();
    // A theme chosen in CmbThemesList (by the user or by the code).
    Q_INVOKABLE void CmbThemesList_OnSelectionChanged(int index);
    Q_INVOKABLE void ColorsGridView_OnItemClick(const QString& colorName);
    // The command handlers start their work and return; IsIdle() tells when it is over.
    Q_INVOKABLE void NewTheme_OnClick();
    Q_INVOKABLE void BtnEditTheme_Click();
    Q_INVOKABLE void BtnDeleteTheme_Click();
    Q_INVOKABLE void BtnAddImage_Click();
    Q_INVOKABLE void BtnDeleteImage_Click();
    // A right tap on a picture: selects it and opens the flyout with its delete item.
    Q_INVOKABLE void ThemeImage_OnRightTapped(int index);
    Q_INVOKABLE void ImagesGridView_ToggleSelection(int index);
    Q_INVOKABLE QString GetString(const QString& key) const;

    static bool IsValidThemeName(const QString& name);
    QCoro::Task<bool> ConfirmAddImages();
    // Step after the name dialog's Save: checks the name, then creates or renames the theme.
    QCoro::Task<> SaveThemeName(QString newName, QString oldName, bool isAddNewTheme);

    QStringList ThemeNames() const;
    QString SelectedTheme() const { return _selectedTheme; }
    int SelectedThemeIndex() const { return int(ThemeNames().indexOf(_selectedTheme)); }
    QVariantList ImageRows() const;
    QStringList SelectedImages() const { return _selectedImages; }
    QVariantList ColorRows() const;
    QString SelectedColorName() const { return _selectedColorName; }
    bool ShowColors() const { return _showColors; }
    bool IsBusy() const;
    // No command is running.
    bool IsIdle() const { return _running == 0; }
    // The name dialog while it is open, else null.
    Velmora::Views::Modals::AddEditNameContentDialog* NameDialog() const { return _nameDialog; }
    AlarmOps::ViewModels::ManageThemesViewModel* ViewModel() const { return _viewModel.get(); }

    // The title of the name dialog (resource "AddEditThemeFlyoutTitle").
    static QString AddEditThemeFlyoutTitle();

signals:
    void viewChanged();
    void Idle();

protected:
    void componentComplete() override;

private:
    void run(QCoro::Task<> task);
    void selectTheme(const QString& name);
    QCoro::Task<> showNameDialog(QString name);
    QCoro::Task<> editThemeAsync();
    QCoro::Task<> deleteThemeAsync();
    QCoro::Task<> addImagesAsync();
    QCoro::Task<> deleteImagesAsync();
    QCoro::Task<> message(const char* titleKey, const char* contentKey);
    void setBusy(bool busy);
    void loadImages(const QString& theme);

    std::unique_ptr<AlarmOps::ViewModels::ManageThemesViewModel> _viewModel;
    QString _selectedTheme;
    QStringList _selectedImages;
    QString _selectedColorName;
    bool _showColors = false;
    int _running = 0;
    QPointer<Velmora::Views::Modals::AddEditNameContentDialog> _nameDialog;
};

} // namespace Velmora::Views::SubViews

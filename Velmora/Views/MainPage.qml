import QtQuick
import QtQuick.Controls
import Velmora

// The main page. Named elements carry their objectName; the code-behind is MainPage.{h,cpp}.
MainPageBase {
    id: page
    objectName: "MainPage"

    // Gives the keyboard back to the page (after a dialog closed).
    function focusRoot() { rootGrid.forceActiveFocus() }

    // Cross-fade of the two stacked background images: the incoming picture fades in above the
    // outgoing one, which stays opaque under it and is hidden once covered. Over the software
    // renderer every frame of the fade redraws the whole window, so there the fade takes
    // fadeSteps steps; elsewhere it steps with the display's frames.
    readonly property bool softwareRendering: GraphicsInfo.api === GraphicsInfo.Software
    readonly property int fadeSteps: 10

    // A picture's fade in, eased in and out, raising the picture above the other one.
    component FadeIn: Timer {
        id: fade
        required property Item picture
        required property Item other
        property int duration: 1000
        property real from: 0
        property double startedAt: 0
        interval: page.softwareRendering ? Math.round(duration / page.fadeSteps) : 16
        repeat: true
        onRunningChanged: {
            if (!running) return
            fade.picture.z = 1
            fade.other.z = 0
            fade.from = fade.picture.opacity
            fade.startedAt = Date.now()
        }
        onTriggered: {
            const t = Math.min(1, (Date.now() - fade.startedAt) / fade.duration)
            const eased = t < 0.5 ? 4 * t * t * t : 1 - Math.pow(-2 * t + 2, 3) / 2
            fade.picture.opacity = fade.from + (1 - fade.from) * eased
            if (t >= 1) fade.stop()
        }
    }
    // A picture's fade out: it is hidden once the incoming one covers it.
    component FadeOut: Timer {
        required property Item picture
        interval: 1000
        onTriggered: picture.opacity = 0
    }

    FadeIn { id: sbFadeInBgnd1; objectName: "SbFadeInBgnd1"; picture: imgBgnd1; other: imgBgnd2 }
    FadeOut { id: sbFadeOutBgnd1; objectName: "SbFadeOutBgnd1"; picture: imgBgnd1 }
    FadeIn { id: sbFadeInBgnd2; objectName: "SbFadeInBgnd2"; picture: imgBgnd2; other: imgBgnd1 }
    FadeOut { id: sbFadeOutBgnd2; objectName: "SbFadeOutBgnd2"; picture: imgBgnd2 }

    Item {
        id: rootGrid
        objectName: "RootGrid"
        anchors.fill: parent
        focus: true
        Keys.onPressed: (event) => { page.CoreWindow_KeyDown(event.key, event.modifiers); page.RootGrid_KeyDown(event.key, event.modifiers) }
        Keys.onReleased: (event) => page.CoreWindow_KeyUp(event.key, event.modifiers)
        Keys.onBackPressed: (event) => { event.accepted = page.MainPage_BackRequested() }

        Rectangle {
            id: singleColorCanvas
            objectName: "SingleColorCanvas"
            anchors.fill: parent
            visible: false
            color: "darkorange"
        }
        // The pictures stack among themselves only (the incoming one is raised above the other).
        Item {
            id: bgndImages
            anchors.fill: parent
            BackgroundPicture {
                id: imgBgnd1
                objectName: "ImgBgnd1"
                anchors.fill: parent
                opacity: 1
            }
            BackgroundPicture {
                id: imgBgnd2
                objectName: "ImgBgnd2"
                anchors.fill: parent
                opacity: 0
            }
        }

        Item {
            id: layoutRootGrid
            objectName: "LayoutRootGrid"
            anchors.fill: parent
            // Faded out, not hidden, in sleep mode: it takes no input while the sleep clock shows.
            enabled: !sleepClockGrid.visible

            MainMenuBar {
                id: menuBar
                objectName: "MenuBar"
                anchors { left: parent.left; right: parent.right; top: parent.top }
                height: implicitHeight
            }
            // The sub views end above the player's command bar while it is open, so that none of
            // their content lies under it. While a sub view shows a modal (the alarm editor, a
            // content dialog: each counts itself in modalCount) it lies above the player.
            Item {
                id: subViewContainer
                objectName: "SubViewContainer"
                property int modalCount: 0
                z: modalCount > 0 ? 1 : 0
                anchors { left: parent.left; right: parent.right; top: menuBar.bottom; bottom: parent.bottom
                          bottomMargin: player.commandBar && player.commandBar.visible ? player.commandBar.height : 0 }
            }
            Button {
                id: btnShowMediaPlayer
                objectName: "BtnShowMediaPlayer"
                anchors { right: parent.right; bottom: parent.bottom; margins: 8 }
                text: "\u266B"
                flat: true
                onClicked: page.ShowPlayerCommandBar()
            }
            // The media player: its command bar and playlists panel over the bottom of the page.
            MediaPlayer {
                id: player
                objectName: "Player"
                anchors { left: parent.left; right: parent.right; top: menuBar.bottom; bottom: parent.bottom }
                commandBarVisible: true
                readonly property Item commandBar: {
                    for (let i = 0; i < children.length; ++i)
                        if (children[i].objectName === "MediaPlayerCommandBar") return children[i]
                    return null
                }
            }
        }

        // The clock menu: a pane at the right under the menu bar; a tap beside it closes it.
        MouseArea {
            objectName: "SplitViewMenuDismissArea"
            anchors.fill: parent
            visible: splitViewMenu.visible
            onClicked: page.CloseSplitViewMenu()
        }
        Pane {
            id: splitViewMenu
            objectName: "SplitViewMenu"
            y: menuBar.height
            height: parent.height - y
            anchors.right: parent.right
            width: Math.min(340, parent.width)
            visible: false
            padding: 16
            background: Rectangle { color: "#1c1f24"; opacity: 0.97; border.color: "#2e333a" }

            Flickable {
                anchors.fill: parent
                contentHeight: menuColumn.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: menuColumn
                    width: parent.width
                    spacing: 10

                    Label { text: page.GetString("LblClockFace"); font.bold: true }
                    Row {
                        spacing: 8
                        ComboBox {
                            id: cmbClockStyle
                            objectName: "CmbClockStyle"
                            width: menuColumn.width - applyClockStyle.width - 8
                            model: [page.GetString("LblClockStyle1"), page.GetString("LblClockStyle2"), page.GetString("LblClockStyle3"),
                                    page.GetString("LblClockStyle4"), page.GetString("LblClockStyle5"), page.GetString("LblClockStyle6")]
                        }
                        Button { id: applyClockStyle; objectName: "BtnApplyClockStyle"; text: page.GetString("BtnApply"); onClicked: page.ApplyClockStyle_OnClick() }
                    }
                    Label { text: page.GetString("LblTheme"); font.bold: true }
                    Row {
                        spacing: 8
                        ComboBox {
                            id: cmbThemes
                            objectName: "CmbThemes"
                            width: menuColumn.width - applyTheme.width - 8
                        }
                        Button { id: applyTheme; objectName: "BtnApplyTheme"; text: page.GetString("BtnApply"); onClicked: page.ApplyTheme_OnClick() }
                    }
                    Label { text: page.GetString("LblBrightness"); font.bold: true }
                    Slider {
                        id: clockBrightnessSlider
                        objectName: "ClockBrightnessSlider"
                        width: menuColumn.width
                        from: 0.1; to: 1; stepSize: 0.01
                        onMoved: page.ClockBrightnessSlider_OnValueChanged(value)
                    }
                    Label { text: page.GetString("LblClockSize"); font.bold: true }
                    Slider {
                        id: clockSizeSlider
                        objectName: "ClockSizeSlider"
                        width: menuColumn.width
                        from: 0.2; to: 1; stepSize: 0.01
                        onMoved: page.ClockSizeSlider_ValueChanged(value)
                    }
                    Button {
                        id: btnFullScreen
                        objectName: "BtnFullScreen"
                        width: menuColumn.width
                        text: "Go Full Screen"
                        onClicked: page.FullScreen_OnClick()
                    }
                    Button { objectName: "SleepButton"; width: menuColumn.width; text: page.GetString("BtnSleep"); onClicked: page.SleepButton_OnClick() }
                    Button { objectName: "BtnMusicRadio"; width: menuColumn.width; text: page.GetString("BtnMusicRadio"); onClicked: page.BtnMusicRadio_OnClick() }
                    Button { objectName: "ManageThemesButton"; width: menuColumn.width; text: page.GetString("BtnThemes"); onClicked: page.ManageThemesButton_OnClick() }
                    Button { objectName: "SettingsButton"; width: menuColumn.width; text: page.GetString("BtnSettings"); onClicked: page.SettingsButton_OnClick() }
                    Button { objectName: "BtnAbout"; width: menuColumn.width; text: page.GetString("BtnAbout"); onClicked: page.BtnAbout_OnClick() }
                    Button { objectName: "BtnTechSupport"; width: menuColumn.width; visible: false; text: page.GetString("BtnTechSupport"); onClicked: page.BtnTechSupport_OnClick() }
                }
            }
        }

        // Sleep mode.
        Rectangle {
            id: sleepClockGrid
            objectName: "SleepClockGrid"
            anchors.fill: parent
            visible: false
            color: "black"
            // Taps and hovers on the dark screen stop here.
            MouseArea { anchors.fill: parent; hoverEnabled: true; acceptedButtons: Qt.AllButtons }
            Item { id: sleepClockContainer; objectName: "SleepClockContainer"; anchors.fill: parent }
            Button {
                id: btnSleepSettings
                objectName: "BtnSleepSettings"
                property color foreground: "white"
                anchors { right: parent.right; top: parent.top; margins: 8 }
                text: "\u2699"
                font.pixelSize: 28
                flat: true
                palette.buttonText: foreground
                Accessible.name: page.GetString("LblSleepSettings")
                onClicked: page.BtnShowSleepClockSettings_OnClick()
            }
            Pane {
                id: splitViewSleepClockSettingsMenu
                objectName: "SplitViewSleepClockSettingsMenu"
                anchors { top: btnSleepSettings.bottom; bottom: parent.bottom; right: parent.right }
                width: Math.min(340, parent.width)
                visible: false
                padding: 16
                background: Rectangle { color: "#15171a"; opacity: 0.95; border.color: "#2a2d31" }

                Flickable {
                    anchors.fill: parent
                    contentHeight: sleepColumn.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds

                    Column {
                        id: sleepColumn
                        width: parent.width
                        spacing: 10

                        Label { text: page.GetString("LblBrightness"); font.bold: true }
                        Slider {
                            id: sleepClockBrightnessSlider
                            objectName: "SleepClockBrightnessSlider"
                            width: sleepColumn.width
                            from: 0.05; to: 1; stepSize: 0.01
                            onMoved: page.SleepClockBrightnessSlider_ValueChanged(value)
                        }
                        Label { text: page.GetString("LblClockSize"); font.bold: true }
                        Slider {
                            id: sleepClockSizeSlider
                            objectName: "SleepClockSizeSlider"
                            width: sleepColumn.width
                            from: 0.2; to: 1; stepSize: 0.01
                            onMoved: page.SleepClockSizeSlider_ValueChanged(value)
                        }
                        Label { text: page.GetString("LblClockFace"); font.bold: true }
                        Row {
                            spacing: 8
                            ComboBox {
                                id: cmbSleepClockStyle
                                objectName: "CmbSleepClockStyle"
                                width: sleepColumn.width - applySleepStyle.width - 8
                                model: cmbClockStyle.model
                            }
                            Button { id: applySleepStyle; objectName: "BtnApplySleepClockStyle"; text: page.GetString("BtnApply"); onClicked: page.ApplySleepClockStyle_OnClick() }
                        }
                        Label { text: page.GetString("LblSleepColor"); font.bold: true }
                        Row {
                            spacing: 8
                            ComboBox {
                                id: cmbSleepClockColor
                                objectName: "CmbSleepClockColor"
                                width: sleepColumn.width - applySleepColor.width - 8
                                delegate: ItemDelegate {
                                    required property string modelData
                                    width: cmbSleepClockColor.width
                                    contentItem: Row {
                                        spacing: 8
                                        Rectangle { width: 18; height: 18; anchors.verticalCenter: parent.verticalCenter; color: modelData; border.color: "gray" }
                                        Label { text: modelData; anchors.verticalCenter: parent.verticalCenter }
                                    }
                                }
                            }
                            Button { id: applySleepColor; objectName: "BtnApplySleepClockColor"; text: page.GetString("BtnApply"); onClicked: page.ApplySleepClockColor_OnClick() }
                        }
                        Button {
                            objectName: "BtnExitSleepMode"
                            width: sleepColumn.width
                            text: page.GetString("BtnExitSleepMode")
                            highlighted: true
                            onClicked: page.BtnExitSleepMode_OnClick()
                        }
                    }
                }
            }
        }

        // The screen torch: white over everything. Its button, and a tap anywhere on it, switch it off.
        Rectangle {
            id: torchGrid
            objectName: "TorchGrid"
            anchors.fill: parent
            color: "white"
            visible: false
            MouseArea {
                objectName: "TorchGridTapArea"
                anchors.fill: parent
                onClicked: page.SwitchOffScreenTorch_OnClick()
            }
            Button {
                id: btnSwitchOffScreenTorch
                objectName: "BtnSwitchOffScreenTorch"
                anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: Math.max(24, parent.height * 0.08) }
                text: page.GetString("BtnSwitchOffTorch")
                font.pixelSize: 20
                padding: 18
                background: Rectangle { radius: height / 2; color: btnSwitchOffScreenTorch.down ? "#333333" : "#1b1b1b"; border.color: "#000000"; border.width: 2 }
                contentItem: Text {
                    text: btnSwitchOffScreenTorch.text
                    font: btnSwitchOffScreenTorch.font
                    color: "white"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: page.SwitchOffScreenTorch_OnClick()
            }
        }

        // Host of the ringing screens.
        Item {
            id: alarmPopupGrid
            objectName: "AlarmPopupGrid"
            anchors.fill: parent
        }
    }
}

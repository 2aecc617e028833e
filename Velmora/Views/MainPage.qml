import QtQuick
import QtQuick.Controls
import Velmora

// The main page. Named elements carry their objectName; the code-behind is MainPage.{h,cpp}.
MainPageBase {
    id: page
    objectName: "MainPage"

    // Gives the keyboard back to the page (after a dialog closed).
    function focusRoot() { rootGrid.forceActiveFocus() }

    // Cross-fade of the two stacked background images.
    NumberAnimation { id: sbFadeInBgnd1; objectName: "SbFadeInBgnd1"; target: imgBgnd1; property: "opacity"; to: 1; duration: 1000; easing.type: Easing.InOutCubic }
    NumberAnimation { id: sbFadeOutBgnd1; objectName: "SbFadeOutBgnd1"; target: imgBgnd1; property: "opacity"; to: 0; duration: 1000; easing.type: Easing.InOutCubic }
    NumberAnimation { id: sbFadeInBgnd2; objectName: "SbFadeInBgnd2"; target: imgBgnd2; property: "opacity"; to: 1; duration: 1000; easing.type: Easing.InOutCubic }
    NumberAnimation { id: sbFadeOutBgnd2; objectName: "SbFadeOutBgnd2"; target: imgBgnd2; property: "opacity"; to: 0; duration: 1000; easing.type: Easing.InOutCubic }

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
        Image {
            id: imgBgnd1
            objectName: "ImgBgnd1"
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            // Decoded at the window's size, never the file's; nothing kept once replaced.
            sourceSize: Qt.size(Math.max(1, page.width), Math.max(1, page.height))
            cache: false
            opacity: 1
        }
        Image {
            id: imgBgnd2
            objectName: "ImgBgnd2"
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            // Decoded at the window's size, never the file's; nothing kept once replaced.
            sourceSize: Qt.size(Math.max(1, page.width), Math.max(1, page.height))
            cache: false
            opacity: 0
        }

        Item {
            id: layoutRootGrid
            objectName: "LayoutRootGrid"
            anchors.fill: parent

            MainMenuBar {
                id: menuBar
                objectName: "MenuBar"
                anchors { left: parent.left; right: parent.right; top: parent.top }
                height: implicitHeight
            }
            Item {
                id: subViewContainer
                objectName: "SubViewContainer"
                anchors { left: parent.left; right: parent.right; top: menuBar.bottom; bottom: parent.bottom }
            }
            Button {
                id: btnShowMediaPlayer
                objectName: "BtnShowMediaPlayer"
                anchors { right: parent.right; bottom: parent.bottom; margins: 8 }
                text: "\u266B"
                flat: true
                onClicked: page.ShowPlayerCommandBar()
            }
            // Placeholder of the media player.
            Item {
                id: player
                objectName: "Player"
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 0
            }
            // The clock menu.
            Item {
                id: splitViewMenu
                objectName: "SplitViewMenu"
                anchors { top: menuBar.bottom; bottom: parent.bottom; right: parent.right }
                width: 320
                visible: false
                Column {
                    anchors.fill: parent
                    spacing: 8
                    Button { id: btnFullScreen; objectName: "BtnFullScreen"; text: "\u26F6" }
                    ComboBox { id: cmbClockStyle; objectName: "CmbClockStyle" }
                    Slider { id: clockBrightnessSlider; objectName: "ClockBrightnessSlider"; from: 0.1; to: 1 }
                    Slider { id: clockSizeSlider; objectName: "ClockSizeSlider"; from: 0.1; to: 1 }
                    ComboBox { id: cmbThemes; objectName: "CmbThemes" }
                }
            }
        }

        // Sleep mode.
        Item {
            id: sleepClockGrid
            objectName: "SleepClockGrid"
            anchors.fill: parent
            visible: false
            Item { id: sleepClockContainer; objectName: "SleepClockContainer"; anchors.fill: parent }
            Button { id: btnSleepSettings; objectName: "BtnSleepSettings"; anchors { right: parent.right; top: parent.top } text: "\u2699"; flat: true }
            Item {
                id: splitViewSleepClockSettingsMenu
                objectName: "SplitViewSleepClockSettingsMenu"
                anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
                width: 320
                visible: false
                Column {
                    anchors.fill: parent
                    spacing: 8
                    Slider { id: sleepClockBrightnessSlider; objectName: "SleepClockBrightnessSlider"; from: 0.1; to: 1 }
                    Slider { id: sleepClockSizeSlider; objectName: "SleepClockSizeSlider"; from: 0.1; to: 1 }
                    ComboBox { id: cmbSleepClockStyle; objectName: "CmbSleepClockStyle" }
                    ComboBox { id: cmbSleepClockColor; objectName: "CmbSleepClockColor" }
                }
            }
        }

        // The screen torch.
        Rectangle {
            id: torchGrid
            objectName: "TorchGrid"
            anchors.fill: parent
            color: "white"
            visible: false
            Button { id: btnSwitchOffScreenTorch; objectName: "BtnSwitchOffScreenTorch"; anchors.centerIn: parent; text: "\u2715" }
        }

        // Host of the ringing screens.
        Item {
            id: alarmPopupGrid
            objectName: "AlarmPopupGrid"
            anchors.fill: parent
        }
    }
}

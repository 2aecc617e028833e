import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The theme manager. The code-behind (ManageThemes) holds the lists and runs every command.
ManageThemesBase {
    id: root
    objectName: "ContentGrid"
    anchors.fill: parent
    // A choice made by the code shows too (the user's choice replaced the binding).
    onViewChanged: cmbThemesList.currentIndex = selectedThemeIndex
    readonly property int cell: width >= 548 ? 180 : (width >= 328 ? 140 : 100)

    StateGroup {
        objectName: "VisualStateGroup"
        states: [
            State { name: "VisualStateMin548"; when: root.width >= 548
                PropertyChanges { target: column; anchors.margins: 24 } },
            State { name: "VisualStateMin328"; when: root.width >= 328 && root.width < 548
                PropertyChanges { target: column; anchors.margins: 12 } },
            State { name: "VisualStateMin1"; when: root.width < 328
                PropertyChanges { target: column; anchors.margins: 4 } }
        ]
    }

    Rectangle { anchors.fill: parent; color: "#E0101010" }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 24
        spacing: 8

        SubViewHeader {
            id: header
            objectName: "Header"
            Layout.fillWidth: true
            showSeparator: false
            headerTitle: root.GetString("LblThemesTitle")
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            ComboBox {
                id: cmbThemesList
                objectName: "CmbThemesList"
                Layout.fillWidth: true
                Layout.maximumWidth: 360
                model: root.themeNames
                currentIndex: root.selectedThemeIndex
                onActivated: (index) => root.CmbThemesList_OnSelectionChanged(index)

            }
            BusyIndicator {
                objectName: "BusyIndicator"
                running: root.isBusy
                visible: running
                Layout.preferredHeight: 32
                Layout.preferredWidth: 32
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 4
            Button { id: newTheme; objectName: "NewTheme"; flat: true; text: "+ " + root.GetString("BtnNewTheme"); onClicked: root.NewTheme_OnClick() }
            Button { id: btnEditTheme; objectName: "BtnEditTheme"; flat: true; text: root.GetString("BtnEditTheme"); onClicked: root.BtnEditTheme_Click() }
            Button { id: btnDeleteTheme; objectName: "BtnDeleteTheme"; flat: true; text: root.GetString("BtnDeleteTheme"); onClicked: root.BtnDeleteTheme_Click() }
            Button { id: btnAddImage; objectName: "BtnAddImage"; flat: true; text: root.GetString("BtnAddImages"); visible: !root.showColors; onClicked: root.BtnAddImage_Click() }
            Button { id: btnDeleteImage; objectName: "BtnDeleteImage"; flat: true; text: root.GetString("BtnDeleteImages"); visible: !root.showColors; enabled: root.selectedImages.length > 0; onClicked: root.BtnDeleteImage_Click() }
        }

        Label {
            id: tbThemeImagesLabel
            objectName: "TbThemeImagesLabel"
            text: "Theme Images"
            font.pixelSize: 18
            color: "#E0E0E0"
        }

        GridView {
            id: imagesGridView
            objectName: "ImagesGridView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !root.showColors
            clip: true
            cellWidth: root.cell
            cellHeight: root.cell * 0.6 + 28
            model: root.imageRows
            delegate: Item {
                id: tile
                required property var modelData
                required property int index
                readonly property bool selected: root.selectedImages.indexOf(modelData.fileName) >= 0
                width: imagesGridView.cellWidth
                height: imagesGridView.cellHeight
                Rectangle {
                    id: frame
                    anchors { fill: parent; margins: 4 }
                    color: "#303030"
                    border.color: tile.selected ? "#3DA5F4" : "transparent"
                    border.width: 3
                    Image {
                        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 3 }
                        height: parent.height - 26
                        source: tile.modelData.image
                        // Thumbnails are decoded off the UI thread at the size they are shown.
                        asynchronous: true
                        sourceSize: Qt.size(width, height)
                        fillMode: Image.PreserveAspectCrop
                        clip: true
                    }
                    Label {
                        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 4 }
                        text: tile.modelData.fileName
                        elide: Text.ElideMiddle
                        font.pixelSize: 12
                        color: "#C0C0C0"
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: (mouse) => {
                        if (mouse.button === Qt.RightButton) {
                            const at = mapToItem(root, mouse.x, mouse.y)
                            imageFlyout.x = at.x
                            imageFlyout.y = at.y
                            root.ThemeImage_OnRightTapped(tile.index)
                        } else {
                            root.ImagesGridView_ToggleSelection(tile.index)
                        }
                    }
                    onPressAndHold: root.ThemeImage_OnRightTapped(tile.index)
                }
            }
        }

        GridView {
            id: colorsGridView
            objectName: "ColorsGridView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: root.showColors
            clip: true
            cellWidth: 120
            cellHeight: 72
            model: root.colorRows
            currentIndex: {
                for (let i = 0; i < root.colorRows.length; ++i)
                    if (root.colorRows[i].name === root.selectedColorName) return i
                return -1
            }
            onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, GridView.Contain)
            delegate: Item {
                id: swatch
                required property var modelData
                width: colorsGridView.cellWidth
                height: colorsGridView.cellHeight
                Rectangle {
                    anchors { fill: parent; margins: 4 }
                    color: swatch.modelData.color
                    border.color: root.selectedColorName === swatch.modelData.name ? "#3DA5F4" : "#505050"
                    border.width: root.selectedColorName === swatch.modelData.name ? 3 : 1
                    Label {
                        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 4 }
                        text: swatch.modelData.name
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        color: Qt.colorEqual(swatch.modelData.color, "transparent") || swatch.modelData.color.hslLightness > 0.55 ? "black" : "white"
                    }
                }
                TapHandler { onTapped: root.ColorsGridView_OnItemClick(swatch.modelData.name) }
            }
        }
    }

    // The flyout of a right-tapped picture.
    Menu {
        id: imageFlyout
        objectName: "ImageFlyout"
        MenuItem {
            objectName: "BtnDeleteImageFlyout"
            text: root.GetString("BtnDeleteImages")
            onTriggered: root.BtnDeleteImage_Click()
        }
    }
}

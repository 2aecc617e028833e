import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The alarm editor. The code-behind (AddEditAlarm) fills and reads the named elements.
AddEditAlarmBase {
    id: root
    objectName: "AddEditAlarmsGrid"
    anchors.fill: parent
    readonly property bool wide: width >= 700

    // A date picker: a button showing the date that opens a month calendar.
    component CalendarDatePicker: Item {
        id: picker
        property bool hasDate: false
        property int year: 2000
        property int month: 1      // 1..12
        property int day: 1
        property date minimumDate
        property string placeholderText
        implicitWidth: 260
        implicitHeight: dateButton.implicitHeight
        function setDate(y, m, d) { year = y; month = m; day = d; hasDate = true }

        Button {
            id: dateButton
            objectName: "AlarmCalendarDatePickerButton"
            width: parent.width
            text: picker.hasDate ? new Date(picker.year, picker.month - 1, picker.day)
                                       .toLocaleDateString(Qt.locale(), Locale.LongFormat)
                                 : picker.placeholderText
            onClicked: datePopup.open()
        }
        Popup {
            id: datePopup
            objectName: "AlarmCalendarDatePickerPopup"
            y: dateButton.height
            width: 300
            height: 320
            modal: true
            property int shownMonth: 0     // 0..11, as MonthGrid counts
            property int shownYear: 2000
            onAboutToShow: {
                var d = picker.hasDate ? new Date(picker.year, picker.month - 1, 1) : new Date()
                shownMonth = d.getMonth(); shownYear = d.getFullYear()
            }
            function step(n) {
                var m = shownMonth + n
                shownYear += Math.floor(m / 12)
                shownMonth = ((m % 12) + 12) % 12
            }
            ColumnLayout {
                anchors.fill: parent
                RowLayout {
                    Layout.fillWidth: true
                    ToolButton { text: "\u2039"; onClicked: datePopup.step(-1) }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: Qt.locale().standaloneMonthName(datePopup.shownMonth) + " " + datePopup.shownYear
                    }
                    ToolButton { text: "\u203A"; onClicked: datePopup.step(1) }
                }
                DayOfWeekRow { locale: monthGrid.locale; Layout.fillWidth: true }
                MonthGrid {
                    id: monthGrid
                    month: datePopup.shownMonth
                    year: datePopup.shownYear
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    delegate: Label {
                        id: dayCell
                        readonly property bool selectable: new Date(model.year, model.month, model.day) >=
                            new Date(picker.minimumDate.getFullYear(), picker.minimumDate.getMonth(), picker.minimumDate.getDate())
                        readonly property bool chosen: picker.hasDate && picker.year === model.year
                                                       && picker.month === model.month + 1 && picker.day === model.day
                        text: model.day
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        opacity: model.month === monthGrid.month ? (selectable ? 1 : 0.35) : 0.2
                        color: chosen ? "black" : "white"
                        background: Rectangle { color: dayCell.chosen ? "#7FBA00" : (model.today ? "#2D5F8B" : "transparent"); radius: 2 }
                        TapHandler {
                            enabled: parent.selectable
                            onTapped: { picker.setDate(model.year, model.month + 1, model.day); datePopup.close() }
                        }
                    }
                }
            }
        }
    }

    // A combo box whose entries (file and station names) are shown as plain text.
    component PlainComboBox: ComboBox {
        id: combo
        delegate: Component {
            ItemDelegate {
                required property var modelData
                required property int index
                width: combo.width
                highlighted: combo.highlightedIndex === index
                contentItem: Label {
                    text: modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }

    StateGroup {
        id: visualStateGroup
        objectName: "VisualStateGroup"
        states: [
            State { name: "VisualStateMin328"; when: root.width >= 328
                PropertyChanges { target: form; columns: root.wide ? 2 : 1 }
                PropertyChanges { target: imgPic; Layout.preferredWidth: 120; Layout.preferredHeight: 120 } },
            State { name: "VisualStateMin1"; when: root.width < 328
                PropertyChanges { target: form; columns: 1 }
                PropertyChanges { target: imgPic; Layout.preferredWidth: 72; Layout.preferredHeight: 72 } }
        ]
    }

    Rectangle { anchors.fill: parent; color: "#C0000000" }
    MouseArea { anchors.fill: parent }   // keeps clicks away from the view below
    ModalLayerMark {}

    Rectangle {
        id: panel
        anchors.centerIn: parent
        width: Math.min(parent.width - 16, 760)
        height: parent.height - 16
        color: "#1E1E1E"
        border.color: "#3A3A3A"
        radius: 4

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                Label {
                    id: tbTitle
                    objectName: "TbTitle"
                    text: root.addTitleText
                    font.pixelSize: 22
                    font.weight: Font.Light
                    color: "white"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                }
                Label {
                    id: tbTimeNow
                    objectName: "TbTimeNow"
                    color: "#B0B0B0"
                    font.pixelSize: 16
                }
            }

            ScrollView {
                id: scroll
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth
                clip: true

                GridLayout {
                    id: form
                    width: scroll.availableWidth
                    columns: 1
                    columnSpacing: 20
                    readonly property real columnWidth: columns === 1 ? width : (width - columnSpacing) / 2
                    rowSpacing: 6

                    // Left column: what and when.
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.preferredWidth: form.columnWidth
                        Layout.maximumWidth: form.columnWidth
                        Layout.alignment: Qt.AlignTop
                        spacing: 6

                        RowLayout {
                            spacing: 12
                            Layout.fillWidth: true
                            Image {
                                id: imgPic
                                objectName: "ImgPic"
                                Layout.preferredWidth: 120
                                Layout.preferredHeight: 120
                                fillMode: Image.PreserveAspectCrop
                                source: root.imageSource
                                TapHandler { onTapped: root.SelectPicture_Tapped() }
                                Rectangle { anchors.fill: parent; color: "transparent"; border.color: "#505050" }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                Label { text: root.text("LblAlarmTitle", "Title"); color: "#B0B0B0" }
                                TextField {
                                    id: txtTitle
                                    objectName: "TxtTitle"
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 80
                                    text: "Alarm"
                                    selectByMouse: true
                                }
                                Label {
                                    id: tbTitleErrorMsg
                                    objectName: "TbTitleErrorMsg"
                                    visible: false
                                    color: "#FF6060"
                                    text: root.text("LblAlarmTitleRequired", "Please enter a title.")
                                }
                                Label { text: root.text("LblAlarmMessage", "Message"); color: "#B0B0B0" }
                                TextField {
                                    id: txtContent
                                    objectName: "TxtContent"
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 80
                                    selectByMouse: true
                                }
                            }
                        }

                        Label { text: root.text("LblAlarmTime", "Time"); color: "#B0B0B0" }
                        // Hour, minute and (12-hour form) AM/PM wheels. `hour` (0..23) and `minute`
                        // always name what the wheels show at rest: a wheel moved by the user
                        // (drag, flick, mouse wheel, keys) writes them; a value set from code turns
                        // the wheels.
                        Item {
                            id: anTimePicker
                            objectName: "AnTimePicker"
                            property int hour: 0
                            property int minute: 0
                            property int second: 0
                            property bool use12Hour: false
                            property bool syncing: false   // the wheels are being turned to hour/minute
                            property bool reading: false   // hour/minute are being taken from the wheels
                            implicitWidth: timeRow.implicitWidth
                            implicitHeight: 96
                            function sync() {
                                syncing = true
                                hourTumbler.currentIndex = use12Hour ? ((hour + 11) % 12) : hour
                                minuteTumbler.currentIndex = minute
                                amPmTumbler.currentIndex = hour >= 12 ? 1 : 0
                                syncing = false
                                Qt.callLater(anTimePicker.snap)
                            }
                            // Shows the current rows at once, without the glide.
                            function snap() {
                                for (const t of [hourTumbler, minuteTumbler, amPmTumbler])
                                    if (t.contentItem && t.count > 0 && !t.moving) t.positionViewAtIndex(t.currentIndex, Tumbler.Center)
                            }
                            function read() {
                                if (syncing) return
                                var h = hourTumbler.currentIndex
                                if (use12Hour) h = (h + 1) % 12 + (amPmTumbler.currentIndex === 1 ? 12 : 0)
                                reading = true
                                hour = h
                                minute = minuteTumbler.currentIndex
                                reading = false
                            }
                            // Stops a wheel still gliding on the row in its middle, so that what is
                            // shown and what is read are the same; answers nothing, hour/minute follow.
                            function commit() {
                                for (const t of [hourTumbler, minuteTumbler, amPmTumbler]) {
                                    if (t.contentItem && t.moving) {
                                        if (t.contentItem.cancelFlick) t.contentItem.cancelFlick()
                                        t.positionViewAtIndex(t.currentIndex, Tumbler.Center)
                                    }
                                }
                                read()
                            }
                            // One mouse-wheel notch moves a wheel by one row (up: the row above).
                            function turn(tumbler, wheel) {
                                tumbler.wheelRest += wheel.angleDelta.y
                                while (Math.abs(tumbler.wheelRest) >= 120) {
                                    const notch = tumbler.wheelRest > 0 ? 120 : -120
                                    tumbler.wheelRest -= notch
                                    const next = tumbler.currentIndex + (notch > 0 ? -1 : 1)
                                    tumbler.currentIndex = tumbler.wrap ? (next % tumbler.count + tumbler.count) % tumbler.count
                                                                        : Math.max(0, Math.min(tumbler.count - 1, next))
                                }
                            }
                            onHourChanged: if (!syncing && !reading) sync()
                            onMinuteChanged: if (!syncing && !reading) sync()
                            onUse12HourChanged: sync()
                            Component.onCompleted: sync()

                            component TimeWheel: Tumbler {
                                id: wheelControl
                                property real wheelRest: 0
                                property int fontSize: 22
                                property var label: function(value) { return String(value).padStart(2, "0") }
                                height: 96; width: 56
                                visibleItemCount: 3
                                activeFocusOnTab: true
                                delegate: Component {
                                    Label {
                                        required property var modelData
                                        required property int index
                                        text: wheelControl.label(modelData)
                                        textFormat: Text.PlainText
                                        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                                        font.pixelSize: wheelControl.fontSize
                                        opacity: 1.0 - Math.abs(Tumbler.displacement) / 2
                                    }
                                }
                                onCurrentIndexChanged: anTimePicker.read()
                                WheelHandler {
                                    acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                                    onWheel: (event) => anTimePicker.turn(wheelControl, event)
                                }
                            }

                            Row {
                                id: timeRow
                                spacing: 4
                                TimeWheel {
                                    id: hourTumbler
                                    objectName: "AnTimePickerHour"
                                    model: anTimePicker.use12Hour ? 12 : 24
                                    label: function(value) { return String(anTimePicker.use12Hour ? value + 1 : value).padStart(2, "0") }
                                }
                                Label { text: ":"; font.pixelSize: 22; height: 96; verticalAlignment: Text.AlignVCenter }
                                TimeWheel {
                                    id: minuteTumbler
                                    objectName: "AnTimePickerMinute"
                                    model: 60
                                }
                                TimeWheel {
                                    id: amPmTumbler
                                    objectName: "AnTimePickerAmPm"
                                    visible: anTimePicker.use12Hour
                                    wrap: false
                                    fontSize: 18
                                    model: [Qt.locale().amText, Qt.locale().pmText]
                                    label: function(value) { return value }
                                }
                            }
                        }

                        RowLayout {
                            spacing: 12
                            ButtonGroup { id: recurrenceGroup }
                            RadioButton {
                                id: rbRecurring
                                objectName: "RbRecurring"
                                text: root.text("LblRepeating", "Repeating")
                                ButtonGroup.group: recurrenceGroup
                                onCheckedChanged: if (checked) root.RbRecurring_Checked()
                            }
                            RadioButton {
                                id: rbOneTime
                                objectName: "RbOneTime"
                                text: root.text("LblOneTime", "One time")
                                ButtonGroup.group: recurrenceGroup
                                onCheckedChanged: if (checked) root.RbOneTime_Checked()
                            }
                        }

                        Flow {
                            id: repeatingAlarmPanel
                            objectName: "RepeatingAlarmPanel"
                            Layout.fillWidth: true
                            spacing: 2
                            CheckBox {
                                id: chkDaily
                                objectName: "ChkDaily"
                                text: root.text("LblDayDaily", "Daily")
                                onCheckedChanged: checked ? root.ChkDaily_Checked() : root.ChkDaily_Unchecked()
                            }
                            CheckBox { id: chkMon; objectName: "ChkMon"; text: root.text("LblDayMon", "Mon") }
                            CheckBox { id: chkTue; objectName: "ChkTue"; text: root.text("LblDayTue", "Tue") }
                            CheckBox { id: chkWed; objectName: "ChkWed"; text: root.text("LblDayWed", "Wed") }
                            CheckBox { id: chkThu; objectName: "ChkThu"; text: root.text("LblDayThu", "Thu") }
                            CheckBox { id: chkFri; objectName: "ChkFri"; text: root.text("LblDayFri", "Fri") }
                            CheckBox { id: chkSat; objectName: "ChkSat"; text: root.text("LblDaySat", "Sat") }
                            CheckBox { id: chkSun; objectName: "ChkSun"; text: root.text("LblDaySun", "Sun") }
                        }

                        CalendarDatePicker {
                            id: alarmCalendarDatePicker
                            objectName: "AlarmCalendarDatePicker"
                            visible: false
                            minimumDate: root.today
                            placeholderText: root.text("LblPickADate", "Pick a date")
                        }
                    }

                    // Right column: how it rings.
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.preferredWidth: form.columnWidth
                        Layout.maximumWidth: form.columnWidth
                        Layout.alignment: Qt.AlignTop
                        spacing: 6

                        Label { text: root.text("LblAlarmSound", "Sound"); color: "#B0B0B0" }
                        RowLayout {
                            spacing: 8
                            ButtonGroup { id: soundGroup }
                            RadioButton {
                                id: rbBuiltIn
                                objectName: "RbBuiltIn"
                                text: root.text("LblBuiltInSound", "Built-in")
                                ButtonGroup.group: soundGroup
                                onCheckedChanged: if (checked) root.RbBuiltIn_Checked()
                            }
                            RadioButton {
                                id: rbCustom
                                objectName: "RbCustom"
                                text: root.text("LblCustomSound", "Music file")
                                ButtonGroup.group: soundGroup
                                onCheckedChanged: if (checked) root.RbCustom_Checked()
                            }
                            RadioButton {
                                id: rbRadio
                                objectName: "RbRadio"
                                text: root.text("LblRadioSound", "Radio")
                                ButtonGroup.group: soundGroup
                                onCheckedChanged: if (checked) root.RbRadio_Checked()
                            }
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            Item {
                                Layout.fillWidth: true
                                implicitHeight: Math.max(builtInSoundsPanel.implicitHeight, customSoundPanel.implicitHeight,
                                                         radioSoundPanel.implicitHeight)
                                RowLayout {
                                    id: builtInSoundsPanel
                                    objectName: "BuiltInSoundsPanel"
                                    anchors.left: parent.left; anchors.right: parent.right
                                    PlainComboBox {
                                        id: cmbBuiltInSoundsList
                                        objectName: "CmbBuiltInSoundsList"
                                        Layout.fillWidth: true
                                        Layout.preferredWidth: 80
                                    }
                                }
                                RowLayout {
                                    id: customSoundPanel
                                    objectName: "CustomSoundPanel"
                                    visible: false
                                    anchors.left: parent.left; anchors.right: parent.right
                                    Label {
                                        id: tbSoundFileName
                                        objectName: "TbSoundFileName"
                                        Layout.fillWidth: true
                                        elide: Text.ElideMiddle
                                        textFormat: Text.PlainText
                                        text: root.text("LblNoAudioFileSelected", "No audio file selected")
                                    }
                                    Button {
                                        objectName: "BtnChooseSoundFile"
                                        text: root.text("BtnChooseFile", "Choose…")
                                        onClicked: root.BtnChooseSoundFile_Click()
                                    }
                                }
                                RowLayout {
                                    id: radioSoundPanel
                                    objectName: "RadioSoundPanel"
                                    visible: false
                                    anchors.left: parent.left; anchors.right: parent.right
                                    PlainComboBox {
                                        id: cmbRadioStationsList
                                        objectName: "CmbRadioStationsList"
                                        Layout.fillWidth: true
                                        Layout.preferredWidth: 80
                                    }
                                }
                            }
                            Button {
                                id: btnPlaySound
                                objectName: "BtnPlaySound"
                                text: root.text("BtnPlay", "Play")
                                onClicked: root.BtnPlaySound_Click()
                            }
                            BusyIndicator {
                                id: playerBusy
                                objectName: "PlayerBusy"
                                running: false
                                visible: running
                                Layout.preferredWidth: 32; Layout.preferredHeight: 32
                            }
                        }

                        Label { text: root.text("LblNotificationSound", "Notification sound"); color: "#B0B0B0" }
                        RowLayout {
                            Layout.fillWidth: true
                            PlainComboBox {
                                id: cmbNotificationSoundsList
                                objectName: "CmbNotificationSoundsList"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 80
                            }
                            Button {
                                objectName: "BtnTestToast"
                                text: root.text("BtnTestToast", "Test")
                                onClicked: root.BtnTestToast_OnClick()
                            }
                        }

                        RowLayout {
                            spacing: 12
                            Label { text: root.text("LblSnoozeInterval", "Snooze (minutes)"); color: "#B0B0B0" }
                            NumericUpDown {
                                id: nudSnoozeInterval
                                objectName: "NudSnoozeInterval"
                                minValue: 0
                                maxValue: 120
                                increment: 1
                            }
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            Switch {
                                id: tsAlarmMuteOnLight
                                objectName: "TsAlarmMuteOnLight"
                            }
                            Label {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 80
                                wrapMode: Text.WordWrap
                                enabled: tsAlarmMuteOnLight.enabled
                                color: enabled ? "white" : "#808080"
                                text: root.text("LblMuteOnLight", "Stop the sound when the room gets lighter")
                            }
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Item { Layout.fillWidth: true }
                Button {
                    id: btnSave
                    objectName: "BtnSave"
                    text: root.text("BtnSave", "Save")
                    highlighted: true
                    onClicked: root.BtnSave_OnClick()
                }
                Button {
                    id: btnCancel
                    objectName: "BtnCancel"
                    text: root.text("BtnCancel", "Cancel")
                    onClicked: root.BtnCancel_OnClick()
                }
            }
        }
    }

    Component.onCompleted: root.AddEditAlarmContent_Loaded()
    Component.onDestruction: root.AddEditAlarmContent_Unloaded()
}

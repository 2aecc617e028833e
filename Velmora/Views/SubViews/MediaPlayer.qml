import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The media player: its command bar along the bottom of the page and the playlists panel above
// it. The code-behind (MediaPlayer) holds the state and handles every action.
MediaPlayerBase {
    id: root
    readonly property bool playing: root.playPauseGlyph === "\uE103"

    StateGroup {
        objectName: "VisualStateGroup"
        states: [
            State { name: "VisualStateMin548"; when: root.width >= 548
                PropertyChanges { target: playlistsGrid; width: Math.min(root.width, 480) }
                PropertyChanges { target: tbNowPlaying; visible: true } },
            State { name: "VisualStateMin328"; when: root.width >= 328 && root.width < 548
                PropertyChanges { target: playlistsGrid; width: root.width }
                PropertyChanges { target: tbNowPlaying; visible: true } },
            State { name: "VisualStateMin1"; when: root.width < 328
                PropertyChanges { target: playlistsGrid; width: root.width }
                PropertyChanges { target: tbNowPlaying; visible: false } }
        ]
    }

    // The playlists panel: music and radio panes.
    Rectangle {
        id: playlistsGrid
        objectName: "PlaylistsGrid"
        visible: root.playlistsGridVisible && root.commandBarVisible
        anchors { right: parent.right; bottom: mediaPlayerCommandBar.visible ? mediaPlayerCommandBar.top : parent.bottom }
        height: Math.max(0, (root.parent ? root.parent.height : 480) - 120)
        width: 480
        color: "#F0181818"

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8
            SubViewHeader {
                id: playlistsHeader
                objectName: "PlaylistsHeader"
                Layout.fillWidth: true
                headerTitle: root.text("LblPlayerTitle", "Music and radio")
            }
            TabBar {
                id: mainPivot
                objectName: "MainPivot"
                Layout.fillWidth: true
                currentIndex: root.mainPivotIndex
                onCurrentIndexChanged: root.mainPivotIndex = currentIndex
                TabButton { objectName: "PivotMusic"; text: root.text("LblMusic", "Music") }
                TabButton { objectName: "PivotRadio"; text: root.text("LblRadio", "Radio") }
            }
            StackLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                currentIndex: mainPivot.currentIndex
                ColumnLayout {
                    spacing: 6
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        ComboBox {
                            id: cmbMusicPlaylists
                            objectName: "CmbMusicPlaylists"
                            Layout.fillWidth: true
                            model: root.musicPlaylistNames
                            currentIndex: root.musicPlaylistIndex
                            onActivated: (index) => root.CmbMusicPlaylists_SelectionChanged(index)
                            // Playlist names are shown as plain text.
                            delegate: ItemDelegate {
                                id: musicOption
                                required property var modelData
                                required property int index
                                width: ListView.view ? ListView.view.width : 0
                                highlighted: cmbMusicPlaylists.highlightedIndex === index
                                contentItem: Text {
                                    text: musicOption.modelData
                                    textFormat: Text.PlainText
                                    color: cmbMusicPlaylists.contentItem.color
                                    font: cmbMusicPlaylists.font
                                    elide: Text.ElideRight
                                    verticalAlignment: Text.AlignVCenter
                                }
                            }
                        }
                        Button {
                            objectName: "BtnMusicMenu"
                            flat: true
                            text: "\u22EE"
                            font.pixelSize: 18
                            Accessible.name: root.text("LblPlaylistCommands", "Playlist commands")
                            onClicked: musicMenu.popup()
                            Menu {
                                id: musicMenu
                                objectName: "MusicMenu"
                                width: 300
                                MenuItem { objectName: "NewMusicPlaylist"; text: root.text("BtnNewPlaylist", "New playlist"); onTriggered: root.NewMusicPlaylist_OnClick() }
                                MenuItem { objectName: "EditMusicPlaylist"; text: root.text("BtnRenamePlaylist", "Rename playlist"); enabled: root.musicPlaylistIndex >= 0; onTriggered: root.EditMusicPlaylist_OnClick() }
                                MenuItem { objectName: "DeleteMusicPlaylist"; text: root.text("BtnDeletePlaylist", "Delete playlist"); enabled: root.musicPlaylistIndex >= 0; onTriggered: root.DeleteMusicPlaylist_OnClick() }
                                MenuSeparator {}
                                MenuItem { objectName: "AddTracksToMusicPlaylist"; text: root.text("BtnAddTracks", "Add tracks"); enabled: root.musicPlaylistIndex >= 0; onTriggered: root.AddTracksToMusicPlaylist_OnClick() }
                                MenuItem { objectName: "DeleteTracksFromMusicPlaylist"; text: root.text("BtnRemoveTracks", "Remove selected tracks"); enabled: root.hasSelectedTracks; onTriggered: root.DeleteTracksFromMusicPlaylist_OnClick() }
                            }
                        }
                    }
                    ListView {
                        id: musicTracksListView
                        objectName: "MusicTracksListView"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        model: root.trackRows
                        currentIndex: root.trackIndex
                        delegate: playlistItem
                    }
                }
                ColumnLayout {
                    spacing: 6
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        ComboBox {
                            id: cmbRadioPlaylists
                            objectName: "CmbRadioPlaylists"
                            Layout.fillWidth: true
                            model: root.radioPlaylistNames
                            currentIndex: root.radioPlaylistIndex
                            onActivated: (index) => root.CmbRadioPlaylists_SelectionChanged(index)
                            // Playlist names are shown as plain text.
                            delegate: ItemDelegate {
                                id: radioOption
                                required property var modelData
                                required property int index
                                width: ListView.view ? ListView.view.width : 0
                                highlighted: cmbRadioPlaylists.highlightedIndex === index
                                contentItem: Text {
                                    text: radioOption.modelData
                                    textFormat: Text.PlainText
                                    color: cmbRadioPlaylists.contentItem.color
                                    font: cmbRadioPlaylists.font
                                    elide: Text.ElideRight
                                    verticalAlignment: Text.AlignVCenter
                                }
                            }
                        }
                        Button {
                            objectName: "BtnRadioMenu"
                            flat: true
                            text: "\u22EE"
                            font.pixelSize: 18
                            Accessible.name: root.text("LblPlaylistCommands", "Playlist commands")
                            onClicked: radioMenu.popup()
                            Menu {
                                id: radioMenu
                                objectName: "RadioMenu"
                                width: 300
                                MenuItem { objectName: "NewRadioPlaylist"; text: root.text("BtnNewPlaylist", "New playlist"); onTriggered: root.NewRadioPlaylist_OnClick() }
                                MenuItem { objectName: "EditRadioPlaylist"; text: root.text("BtnRenamePlaylist", "Rename playlist"); enabled: root.radioPlaylistIndex >= 0; onTriggered: root.EditRadioPlaylist_OnClick() }
                                MenuItem { objectName: "DeleteRadioPlaylist"; text: root.text("BtnDeletePlaylist", "Delete playlist"); enabled: root.radioPlaylistIndex >= 0; onTriggered: root.DeleteRadioPlaylist_OnClick() }
                                MenuSeparator {}
                                MenuItem { objectName: "AddBuiltInStationsToPlaylist"; text: root.text("BtnAddBuiltInStations", "Add built-in stations"); onTriggered: root.AddBuiltInStationsToPlaylist_OnClick() }
                                MenuItem { objectName: "AddStationFromPlaylistFile"; text: root.text("BtnAddStationFromFile", "Add a station from a playlist file"); onTriggered: root.AddStationFromPlaylistFile_OnClick() }
                                MenuItem { objectName: "EditRadioStation"; text: root.text("BtnEditStation", "Edit station"); enabled: root.hasSelectedStations; onTriggered: root.EditRadioStation_OnClick() }
                                MenuItem { objectName: "DeleteStationsFromPlaylist"; text: root.text("BtnRemoveStations", "Remove selected stations"); enabled: root.hasSelectedStations; onTriggered: root.DeleteStationsFromPlaylist_OnClick() }
                            }
                        }
                    }
                    ListView {
                        id: radioStationsListView
                        objectName: "RadioStationsListView"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        model: root.stationRows
                        currentIndex: root.stationIndex
                        delegate: playlistItem
                    }
                }
            }
        }
        BusyIndicator {
            id: busyIndicator
            objectName: "BusyIndicator"
            anchors.centerIn: parent
            running: root.busy
            visible: root.busy
        }
    }

    // One row of a list; a tap (or a right tap) opens its commands. Station, track, artist and
    // genre texts come from files and streams: they are shown as plain text.
    Component {
        id: playlistItem
        ItemDelegate {
            id: row
            required property var modelData
            required property int index
            width: ListView.view ? ListView.view.width : 0
            highlighted: ListView.isCurrentItem
            readonly property bool isMusic: ListView.view === musicTracksListView
            readonly property bool selected: (row.isMusic ? root.selectedTrackRows : root.selectedStationRows).indexOf(row.index) >= 0
            contentItem: RowLayout {
                spacing: 8
                CheckBox {
                    objectName: row.isMusic ? "TrackSelected" : "StationSelected"
                    checked: row.selected
                    padding: 0
                    onClicked: row.isMusic ? root.MusicTracksListView_ToggleSelection(row.index)
                                           : root.RadioStationsListView_ToggleSelection(row.index)
                }
                Image {
                    visible: !row.isMusic
                    source: row.modelData.icon || ""
                    fillMode: Image.PreserveAspectFit
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                }
                Text {
                    text: row.modelData.current ? "\u25B6" : ""
                    color: "#1E90FF"
                    Layout.preferredWidth: 16
                }
                Column {
                    Layout.fillWidth: true
                    Text { objectName: "ItemName"; text: row.modelData.name; textFormat: Text.PlainText; color: row.modelData.current ? "#1E90FF" : "white"; font.pixelSize: 15; elide: Text.ElideRight; width: parent.width }
                    Text { objectName: "ItemDetail"; text: row.modelData.detail || ""; textFormat: Text.PlainText; color: "#A0A0A0"; font.pixelSize: 12; elide: Text.ElideRight; width: parent.width }
                }
                Text { objectName: "ItemLength"; text: row.modelData.length || ""; textFormat: Text.PlainText; color: "#A0A0A0"; font.pixelSize: 12 }
            }
            // At the pointer. A right click may come as a click too: both open the same flyout there.
            onClicked: root.openFlyout(row, row.isMusic, row.index, row.pressX, row.pressY)
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: (eventPoint) => root.openFlyout(row, row.isMusic, row.index, eventPoint.position.x, eventPoint.position.y)
            }
        }
    }

    // The rows' flyouts belong to the view, not to a row: a row is made anew whenever its list
    // changes, and a flyout opened from it opens in the window that shows the list.
    function openFlyout(item, isMusic, index, x, y) {
        if (isMusic) root.MusicTrack_OnTapped(index)
        else root.RadioStation_OnTapped(index)
        const flyout = isMusic ? trackFlyout : stationFlyout
        flyout.row = index
        if (!isMusic) stationFlyout.custom = root.stationRows[index] !== undefined && root.stationRows[index].custom === true
        const at = item.mapToItem(root, x, y)
        flyout.popup(at.x, at.y)
    }
    // A list made anew may hold other items at the flyout's row.
    onStationRowsChanged: stationFlyout.close()
    onTrackRowsChanged: trackFlyout.close()

    Menu {
        id: stationFlyout
        objectName: "StationFlyout"
        width: 300
        property int row: -1
        property bool custom: false
        MenuItem {
            objectName: "PlayRadioStation"
            text: root.text("BtnPlay", "Play")
            onTriggered: root.PlayRadioStation_OnClick(stationFlyout.row)
        }
        MenuItem {
            objectName: "EditRadioStation"
            enabled: stationFlyout.custom
            text: root.text("BtnEditStation", "Edit station")
            onTriggered: root.EditRadioStation_OnClick(stationFlyout.row)
        }
        MenuItem {
            objectName: "DeleteStationsFromPlaylist"
            text: root.text("BtnRemoveStations", "Remove selected stations")
            onTriggered: root.DeleteStationsFromPlaylist_OnClick()
        }
    }

    Menu {
        id: trackFlyout
        objectName: "TrackFlyout"
        width: 300
        property int row: -1
        MenuItem {
            objectName: "PlayMusicTrack"
            text: root.text("BtnPlay", "Play")
            onTriggered: root.PlayMusicTrack_OnClick(trackFlyout.row)
        }
        MenuItem {
            objectName: "DeleteTracksFromMusicPlaylist"
            text: root.text("BtnRemoveTracks", "Remove selected tracks")
            onTriggered: root.DeleteTracksFromMusicPlaylist_OnClick()
        }
    }

    onScrollIntoView: (musicList, row) => (musicList ? musicTracksListView : radioStationsListView).positionViewAtIndex(row, ListView.Contain)

    // The command bar with the playback buttons.
    Rectangle {
        id: mediaPlayerCommandBar
        objectName: "MediaPlayerCommandBar"
        visible: root.commandBarVisible && root.commandBarOpen
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 64
        color: "#E8202020"

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 4
            Button {
                id: showPlaylistButton
                objectName: "ShowPlaylistButton"
                flat: true
                text: "\u2630"
                font.pixelSize: 18
                ToolTip.visible: hovered
                ToolTip.text: root.text("LblPlaylists", "Playlists")
                onClicked: root.ShowPlaylistsButton_OnClick()
            }
            Button {
                id: btnShuffle
                objectName: "BtnShuffle"
                flat: true
                checkable: true
                checked: root.shuffleChecked
                text: "\u21C4"
                font.pixelSize: 18
                ToolTip.visible: hovered
                ToolTip.text: root.text("LblShuffle", "Shuffle")
                onToggled: checked ? root.ShuffleButton_OnChecked() : root.ShuffleButton_OnUnchecked()
            }
            Button {
                id: btnLoop
                objectName: "BtnLoop"
                flat: true
                checkable: true
                checked: root.loopChecked
                text: "\u21BB"
                font.pixelSize: 18
                ToolTip.visible: hovered
                ToolTip.text: root.text("LblLoop", "Repeat")
                onToggled: checked ? root.LoopButton_OnChecked() : root.LoopButton_OnUnchecked()
            }
            Button {
                id: btnPrev
                objectName: "BtnPrev"
                property string tag: "Prev"
                flat: true
                text: "\u25C0\u25C0"
                font.pixelSize: 18
                onClicked: root.PlaybackButtons_OnClick(tag)
            }
            Button {
                id: btnPlayPause
                objectName: "BtnPlayPause"
                property string tag: "PlayPause"
                property string glyph: root.playPauseGlyph
                flat: true
                Accessible.name: root.playing ? "Pause" : "Play"
                icon.source: root.iconsFolder + (root.playing ? "pause.svg" : "play.svg")
                icon.color: "white"
                icon.width: 28
                icon.height: 28
                onClicked: root.PlaybackButtons_OnClick(tag)
            }
            Button {
                id: btnNext
                objectName: "BtnNext"
                property string tag: "Next"
                flat: true
                text: "\u25B6\u25B6"
                font.pixelSize: 18
                onClicked: root.PlaybackButtons_OnClick(tag)
            }
            Text {
                id: tbNowPlaying
                objectName: "TbNowPlaying"
                Layout.preferredWidth: Math.min(240, root.width / 4)
                text: root.nowPlaying
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 15
                elide: Text.ElideRight
            }
            Text {
                id: tbMediaCurrentTime
                objectName: "TbMediaCurrentTime"
                text: root.currentTimeText
                color: "#C0C0C0"
                font.pixelSize: 12
            }
            Slider {
                id: mediaPositionSlider
                objectName: "MediaPositionSlider"
                Layout.fillWidth: true
                enabled: root.isMusicMode
                from: 0
                to: Math.max(1, root.durationSeconds)
                value: pressed ? value : root.positionSeconds
                onMoved: root.MediaPositionSlider_OnMoved(value)
            }
            Text {
                id: tbMediaLength
                objectName: "TbMediaLength"
                text: root.lengthText
                color: "#C0C0C0"
                font.pixelSize: 12
            }
            Button {
                objectName: "BtnCloseCommandBar"
                flat: true
                text: "\u2715"
                onClicked: root.commandBarOpen = false
            }
        }
    }
}

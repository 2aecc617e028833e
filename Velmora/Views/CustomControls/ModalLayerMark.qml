import QtQuick

// Placed in a modal that a sub view shows (the alarm editor, a content dialog). While the modal
// is shown, the page's layer that holds it (an ancestor with a modalCount) counts it, and the
// page lays that layer above the media player's command bar and playlists panel.
Item {
    id: mark
    readonly property bool shown: visible && Window.window !== null
    property var host: null   // the layer that counts this modal
    property bool counted: false

    function findLayer() {
        for (let p = mark.parent; p; p = p.parent)
            if (p.modalCount !== undefined) return p
        return null
    }
    function update() {
        const want = shown && findLayer() !== null
        if (want === counted) return
        if (want) { host = findLayer(); host.modalCount += 1 }
        else if (host) host.modalCount -= 1
        counted = want
    }
    onShownChanged: update()
    Component.onCompleted: update()
    Component.onDestruction: if (counted && host) host.modalCount -= 1
}

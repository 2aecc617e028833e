import QtQuick
import QtQuick.Controls

// A combo box of texts whose rows show each text as it is: "&" is a character, not a mnemonic
// ("Antigua & Barbuda" stays so). The model is a list of strings.
ComboBox {
    id: control

    delegate: ItemDelegate {
        required property int index
        required property string modelData
        width: ListView.view ? ListView.view.width : control.width
        highlighted: control.highlightedIndex === index
        contentItem: Label {
            text: modelData
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
    }
}

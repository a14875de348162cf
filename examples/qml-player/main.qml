// A GIF player in Qt Quick on the AniGif module alone, run by Qt's qml tool:
//   /usr/lib/qt6/bin/qml examples/qml-player/main.qml [-- FILE|URL]
// (add -I build/release/qml to use a build tree's module instead of the
// installed one). Without an argument it plays the popup's GIF.
import QtQuick
import QtQuick.Window
import AniGif 2.0

Window {
    id: window
    width: 480
    height: 400
    visible: true
    color: "#f4f4f4"
    title: "AniGif: " + gif.source

    // The first argument after "--", as a path or an address.
    readonly property string argument: {
        const args = Qt.application.arguments
        const dashes = args.indexOf("--")
        return dashes >= 0 && dashes + 1 < args.length ? args[dashes + 1] : ""
    }

    AniGif {
        id: gif
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: bar.top; margins: 8 }
        source: window.argument === "" ? "../../assets/popup.gif"
              : window.argument.indexOf(":") > 1 ? window.argument
              : "file://" + window.argument
        fillMode: AniGif.PreserveAspectFit
        backgroundColor: window.color
        onClicked: (frame) => console.log("clicked on frame", frame)
        onFinished: console.log("finished")
    }

    Text {
        anchors.centerIn: gif
        visible: gif.status !== AniGif.Ready
        text: gif.status === AniGif.Error ? gif.errorString : gif.status === AniGif.Loading ? "Loading..." : ""
    }

    component Button: Rectangle {
        property alias text: label.text
        signal activated()
        width: label.implicitWidth + 16
        height: 28
        radius: 4
        color: area.pressed ? "#c8d8f0" : "#e2e8f0"
        border.color: "#90a0b8"
        Text { id: label; anchors.centerIn: parent }
        MouseArea { id: area; anchors.fill: parent; onClicked: parent.activated() }
    }

    Row {
        id: bar
        anchors { left: parent.left; bottom: parent.bottom; margins: 8 }
        spacing: 6
        Button {
            text: !gif.playing || gif.paused ? "Play" : "Pause"
            onActivated: gif.playing && !gif.paused ? gif.paused = true
                       : gif.playing ? gif.paused = false : gif.playing = true
        }
        Button { text: "Step"; onActivated: gif.step() }
        Button { text: "Mirror"; onActivated: gif.mirror = !gif.mirror }
        Button {
            readonly property var modes: [AniGif.PreserveAspectFit, AniGif.PreserveAspectCrop, AniGif.Stretch,
                                          AniGif.Pad, AniGif.ShrinkOnly]
            readonly property var names: ["Fit", "Crop", "Stretch", "Pad", "Shrink only"]
            text: names[modes.indexOf(gif.fillMode)]
            onActivated: gif.fillMode = modes[(modes.indexOf(gif.fillMode) + 1) % modes.length]
        }
        Button {
            text: "Speed " + gif.speed + "x"
            onActivated: gif.speed = gif.speed >= 4 ? 0.5 : gif.speed * 2
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "frame " + gif.currentFrame + " / " + gif.frameCount
                  + "   " + gif.sourceSize.width + " x " + gif.sourceSize.height
        }
    }
}

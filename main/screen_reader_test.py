#!/usr/bin/python3
"""The main window as a screen reader meets it, through the AT-SPI bus.

Run by main/screen_reader_test.sh on a desktop of its own with a session bus:
finds the program's window, checks that its buttons and text boxes carry their
captions (for a text box, the label beside it) and hover help, and presses
"最佳设置" through the bus, which puts the picture's width into the width field.
Usage: screen_reader_test.py PICTURE_WIDTH
"""
import sys
import time

import pyatspi

EXPECTED = [
    # role, name, description
    (pyatspi.ROLE_PUSH_BUTTON, "关闭/显示图片显示框", "显示和关闭载入的原始图片"),
    (pyatspi.ROLE_PUSH_BUTTON, "转化(刷新)", "刷新使更改过的设置生效"),
    (pyatspi.ROLE_PUSH_BUTTON, "最佳设置", "将观察框的大小达到最佳。"),
    (pyatspi.ROLE_PUSH_BUTTON, "确认设置", "确认并提交输入的数据。"),
    (pyatspi.ROLE_TEXT, "观察框宽度：", ""),
    (pyatspi.ROLE_TEXT, "观察框高度：", ""),
    (pyatspi.ROLE_TEXT, "路径:", "图片文件的路径。"),
    (pyatspi.ROLE_TEXT, "字符图片", "转化后的图片将以字符的形式在这里出现。"),
]


def walk(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def find_window():
    # The program registers on the bus shortly after its window shows.
    for _ in range(200):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            for window in app:
                if window is not None and window.name == "VexmoroV2.0":
                    return window
        time.sleep(0.1)
    return None


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def main():
    width = sys.argv[1]
    window = find_window()
    if window is None:
        print("FAIL: the window is not on the AT-SPI bus", file=sys.stderr)
        return 1
    nodes = list(walk(window))
    failures = 0
    for role, name, description in EXPECTED:
        found = [n for n in nodes if n.getRole() == role and n.name == name]
        if not found:
            print(f"FAIL: no {pyatspi.Role(role)} named {name!r}", file=sys.stderr)
            failures += 1
        elif found[0].description != description:
            print(f"FAIL: {name!r} is described as {found[0].description!r}", file=sys.stderr)
            failures += 1
    menus = [n.name for n in nodes if n.getRole() == pyatspi.ROLE_MENU_ITEM and n.parent.getRole() == pyatspi.ROLE_MENU_BAR]
    if menus[:5] != ["打开(O)", "保存(S)", "开启/关闭设置(E)", "关于(A)", "帮助(H)"]:
        print(f"FAIL: the menu bar reads {menus}", file=sys.stderr)
        failures += 1

    best = next((n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "最佳设置"), None)
    field = next((n for n in nodes if n.getRole() == pyatspi.ROLE_TEXT and n.name == "观察框宽度："), None)
    if best is not None and field is not None:
        actions = best.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        actions.doAction(names.index("Press") if "Press" in names else 0)
        for _ in range(50):
            if text_of(field) == width:
                break
            time.sleep(0.1)
        if text_of(field) != width:
            print(f"FAIL: pressing 最佳设置 left the width field at {text_of(field)!r}", file=sys.stderr)
            failures += 1
    if failures == 0:
        print("screen_reader_test: all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

// The controls of Form1 at their designed places, the menu bar and the hover
// help texts. Places are designed in twips and become pixels with the screen's
// twips per pixel.

#include "charart/cell_rule.h"
#include "main/client_area.h"
#include "main/command_button.h"
#include "main/form1.h"
#include "main/hover_help.h"
#include "main/picture_box.h"
#include "platform/widgets/preview_font.h"
#include "platform/widgets/program_icon.h"
#include "platform/widgets/screen_twips.h"

#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <utility>
#include <vector>

namespace vexmoro {
namespace {

// Left, top, width and height in twips.
struct Twips {
    int left;
    int top;
    int width;
    int height;
};

constexpr Twips kClientArea{1620, 1635, 12135, 8700};

class Placer {
public:
    explicit Placer(const QWidget& window)
        : m_tpp(platform::screenTwipsPerPixel(window))
    {
    }

    QPoint point(int x, int y) const { return {qRound(x / m_tpp.x), qRound(y / m_tpp.y)}; }
    QRect rect(const Twips& t) const
    {
        return {point(t.left, t.top), QSize(qRound(t.width / m_tpp.x), qRound(t.height / m_tpp.y))};
    }

    // Controls are made in the order of the layout table, top of the stacking
    // order first, so each new one goes under those made before it.
    template <class Widget> Widget* place(Widget* widget, const char* name, const Twips& t) const
    {
        widget->setObjectName(QLatin1String(name));
        widget->setGeometry(rect(t));
        widget->lower();
        // A move a control does not use must not reach the frame or window
        // under it, whose own help text would then show.
        widget->setAttribute(Qt::WA_NoMousePropagation);
        return widget;
    }

private:
    platform::TwipsPerPixel m_tpp;
};

// Labels draw their text from the top, as the designed ones do: the status
// line's labels reach past the window's bottom edge.
QLabel* label(const QString& caption, QWidget* parent)
{
    auto* made = new QLabel(caption, parent);
    made->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return made;
}

QLabel* autoSized(QLabel* sized)
{
    sized->adjustSize();
    return sized;
}

QGroupBox* frame(const QString& caption, QWidget* parent)
{
    auto* box = new QGroupBox(caption, parent);
    box->setAutoFillBackground(true);
    box->setStyleSheet(QStringLiteral("QGroupBox::title { color: palette(highlight); }"));
    return box;
}

} // namespace

QString previewCharacters()
{
    QString characters(QLatin1Char(' '));
    for (const std::string_view ramp : charart::kRamps)
        characters += QLatin1String(ramp.data(), static_cast<qsizetype>(ramp.size()));
    return characters;
}

void Form1::buildLayout()
{
    const Placer at(*this);
    auto* client = new ClientArea(QPixmap(QStringLiteral(":/background.jpg")), this);
    client->setObjectName(QStringLiteral("Form1"));
    setCentralWidget(client);
    std::vector<std::pair<QWidget*, QString>> hoverTexts{{client, QStringLiteral("帮助信息")}};

    // Timer2 is a scheduler timer (see Load). Timer1 of the design has no
    // interval and never fires, so it is not made at all.
    m_Frame2 = at.place(frame(QStringLiteral("图片转化"), client), "Frame2", {240, 6000, 3615, 2175});
    hoverTexts.emplace_back(m_Frame2, QStringLiteral("图片转化简要功能。"));
    auto* command1 = at.place(new CommandButton(QStringLiteral("关闭/显示图片显示框"), m_Frame2), "Command1",
                              {960, 1560, 1455, 495});
    hoverTexts.emplace_back(command1, QStringLiteral("显示和关闭载入的原始图片"));
    auto* command2 =
        at.place(new CommandButton(QStringLiteral("转化(刷新)"), m_Frame2), "Command2", {960, 630, 1455, 480});
    command2->setToolTip(QStringLiteral("如果载入新图片后没有显示,刷新使更改过的设置生效"));
    hoverTexts.emplace_back(command2, QStringLiteral("刷新使更改过的设置生效"));
    autoSized(at.place(label(QStringLiteral("可以显示图片显示框与字符图片对比"), m_Frame2), "Label6",
                       {240, 1290, 2880, 180}));
    autoSized(at.place(label(QStringLiteral("如果载入新图片后没有正确转化,刷新显示"), m_Frame2), "Label5",
                       {120, 360, 3330, 180}));

    // The sampling step of the conversions: invisible, always 1.
    m_HScroll2 = at.place(new QScrollBar(Qt::Horizontal, client), "HScroll2", {10440, 8880, 1335, 255});
    m_HScroll2->setRange(1, 1);
    m_HScroll2->setValue(1);
    m_HScroll2->hide();

    m_Text2 = at.place(new QLineEdit(client), "Text2", {600, 8460, 3975, 195});
    m_Text2->setReadOnly(true);
    m_Text2->setFrame(false);
    QPalette lightCyan = m_Text2->palette();
    lightCyan.setColor(QPalette::Base, QColor(0xC0, 0xFF, 0xFF)); // &H00FFFFC0&, blue-green-red
    m_Text2->setPalette(lightCyan);
    hoverTexts.emplace_back(m_Text2, QStringLiteral("图片文件的路径。"));

    m_Frame1 = at.place(frame(QStringLiteral("观察框大小设置"), client), "Frame1", {8160, 6000, 3735, 2175});
    hoverTexts.emplace_back(m_Frame1, QStringLiteral("对图片外的蓝色观察框大小设置"));
    auto* command4 =
        at.place(new CommandButton(QStringLiteral("确认设置"), m_Frame1), "Command4", {360, 1440, 1095, 375});
    hoverTexts.emplace_back(command4, QStringLiteral("确认并提交输入的数据。"));
    auto* command3 =
        at.place(new CommandButton(QStringLiteral("最佳设置"), m_Frame1), "Command3", {2160, 1440, 1335, 375});
    hoverTexts.emplace_back(command3, QStringLiteral("将观察框的大小达到最佳。"));
    m_Text4 = at.place(new QLineEdit(QStringLiteral("334"), m_Frame1), "Text4", {1440, 960, 375, 270});
    m_Text3 = at.place(new QLineEdit(QStringLiteral("318"), m_Frame1), "Text3", {1440, 600, 375, 270});
    auto* label4 = at.place(label(QStringLiteral("可以通过改变观察框大小，来转化图片部分区域。"), m_Frame1), "Label4",
                            {2520, 480, 975, 975});
    label4->setWordWrap(true);
    m_Label8 = autoSized(at.place(label(QStringLiteral("总"), m_Frame1), "Label8", {1920, 960, 180, 180}));
    m_Label7 = autoSized(at.place(label(QStringLiteral("总"), m_Frame1), "Label7", {1920, 600, 180, 180}));
    // Each size field is named by the label beside it, for a screen reader.
    autoSized(at.place(label(QStringLiteral("观察框高度："), m_Frame1), "Label3", {120, 960, 1080, 180}))
        ->setBuddy(m_Text4);
    autoSized(at.place(label(QStringLiteral("观察框宽度："), m_Frame1), "Label2", {120, 600, 1080, 180}))
        ->setBuddy(m_Text3);

    m_Picture1 = at.place(new PictureBox(client), "Picture1", {0, 120, 4800, 5040});
    m_Picture1->setPicture(QImage(QStringLiteral(":/default.bmp")));
    hoverTexts.emplace_back(m_Picture1, QStringLiteral("图片显示区,蓝色边框为图片观察框。"));
    m_Picture1->setAccessibleName(QStringLiteral("图片显示区"));

    m_Text1 = at.place(new QPlainTextEdit(client), "Text1", {0, 120, 12015, 5775});
    m_Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Every character must be one column wide, or the art does not line up.
    m_Text1->setFont(platform::previewFont(previewCharacters()));
    hoverTexts.emplace_back(m_Text1->viewport(), QStringLiteral("转化后的图片将以字符的形式在这里出现。"));
    m_Text1->setAccessibleName(QStringLiteral("字符图片"));
    m_Text1->setAccessibleDescription(QStringLiteral("转化后的图片将以字符的形式在这里出现。"));
    // Tab leaves the preview, as in the other fields, instead of typing a tab.
    m_Text1->setTabChangesFocus(true);

    auto* label10 = at.place(label(QStringLiteral("VexmoroV2.0"), client), "Label10", {9480, 8475, 2535, 255});
    hoverTexts.emplace_back(label10, QStringLiteral("VexmoroV2.0      作者：Taskelin "));
    client->addLine({at.point(9360, 8400), at.point(9360, 8760)}); // Line3
    m_Label9 = at.place(label(QStringLiteral("帮助信息"), client), "Label9", {4800, 8490, 4455, 255});
    client->addLine({at.point(4680, 8400), at.point(4680, 8760)}); // Line2
    client->addLine({at.point(0, 8400), at.point(12240, 8400)});   // Line1
    autoSized(at.place(label(QStringLiteral("路径:"), client), "Label1", {120, 8475, 450, 180}))->setBuddy(m_Text2);

    auto* hoverHelp = new HoverHelp(m_Label9, this);
    for (const auto& [area, text] : hoverTexts)
        hoverHelp->add(area, text);

    for (QLineEdit* sizeField : {m_Text3, m_Text4})
        sizeField->installEventFilter(this);
    // The keyboard's order: the preview, the conversion panel top down, the
    // box-size panel as it reads, then the picture's path.
    QWidget* const tabOrder[] = {m_Text1, command2, command1, m_Text3, m_Text4, command4, command3, m_Text2};
    for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
    connect(command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(command4, &QPushButton::clicked, this, [this] { Command4_Click(); });

    buildMenus();

    setWindowTitle(QStringLiteral("VexmoroV2.0"));
    setWindowIcon(platform::programIcon());
    // A fixed single border: a minimise button, no maximise button, no resizing by dragging.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    const QRect clientArea = at.rect(kClientArea);
    const int menuHeight = menuBar()->sizeHint().height();
    setGeometry(clientArea.x(), clientArea.y() - menuHeight, clientArea.width(), clientArea.height() + menuHeight);
    setFixedSize(size());
}

void Form1::buildMenus()
{
    QMenuBar* bar = menuBar();
    const auto entry = [this](QAction* action, const char* name, void (Form1::*handler)()) {
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    entry(bar->addAction(QStringLiteral("打开(&O)")), "Menu_open", &Form1::Menu_open_Click);
    entry(bar->addAction(QStringLiteral("保存(&S)")), "Menu_Save", &Form1::Menu_Save_Click);
    QMenu* settings = bar->addMenu(QStringLiteral("开启/关闭设置(&E)"));
    settings->setObjectName(QStringLiteral("Menu_Set"));
    entry(settings->addAction(QStringLiteral("关闭/开启观察框设置(&G)")), "guanca", &Form1::guanca_Click);
    entry(settings->addAction(QStringLiteral("关闭/开启图片转化(&C)")), "close", &Form1::close_Click);
    entry(bar->addAction(QStringLiteral("关于(&A)")), "Menu_About", &Form1::Menu_About_Click);
    entry(bar->addAction(QStringLiteral("帮助(&H)")), "Menu_hlep", &Form1::Menu_hlep_Click);
}

} // namespace vexmoro

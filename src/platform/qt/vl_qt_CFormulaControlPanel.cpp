/*
 * Builds a keypad, a tree of names and three dialog buttons, and turns key presses and picked
 * names into calls on the formula editor's view. A key's code leads to its row in kKeys, which
 * says whether to type a character or run a command. Each tree entry carries a description
 * resource and a function index, which decide the text shown on selection and how the entry is
 * inserted. A filter on the whole application follows Alt and swaps the second faces in. The
 * tree's expansion lives in a static set, so later panels start from it.
 */
#include "vl_qt_CFormulaControlPanel.h"

#include "qel_CTextResource.h"
#include "qel_UStringLists.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseDataNode.h"
#include "vl_CComplexThing.h"
#include "vl_CFormula.h"
#include "vl_CFormulaEditView.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CFunctionRegistry.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_CGlobalValueScope.h"
#include "vl_MEClientCallbacks.h"
#include "vl_MEEditing.h"
#include "vl_UNamedIcons.h"
#include "vl_UResourceIDs.h"
#include "vl_qt_CFormulaEditViewWidget.h"
#include "vl_qt_UKeypadFaces.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <map>
#include <set>
#include <utility>

namespace {

constexpr int16_t kCategoryList = vl_UResourceIDs::kFunctionCategoriesList;
constexpr int16_t kSpecialList = vl_UResourceIDs::kConstantWordsList;
constexpr int16_t kButtonList = vl_UResourceIDs::kDialogButtonsList;
constexpr int kDescriptionRole = Qt::UserRole;     // a text resource number, or 0
constexpr int kFunctionRole = Qt::UserRole + 1;    // a registry index, or -1

QString Q(const qel_CString& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
QString ListItem(int16_t list, int32_t index) { return Q(qel_CStringListItem(list, index).GetString()); }

// One keypad key: its code, faces and accessible names (plain and with Alt), and what it
// does: a character typed (through the separator mapping when mapped) or an engine
// command (with Alt, optionCommand when it has one).
struct SKeyDef {
    // Identifies the key in FindKey, in its object name ("key275") and as the number of its
    // painted face, so it must be unique in the table.
    int32_t code;
    const char* face;
    const char* name;
    // Zero means that the key runs a command; PressKey tests this first and does not read the
    // command while a character is set.
    char32_t typed;
    // Holds for the Alt character as well as for the plain one.
    bool mapped;
    int32_t command;
    // Null when the key has no second meaning. The other option fields count only when this one is
    // set.
    const char* optionFace;
    const char* optionName;
    char32_t optionTyped;
    int32_t optionCommand;
};

constexpr int32_t kSquareRoot = 4181;
// The keypad's "not" key sends this command, while the browser's "not" entry sends kNotOperator.
constexpr int32_t kNot = 4191;
constexpr int32_t kNotOperator = 6409;

// Six rows of five.
const SKeyDef kKeys[] = {
    {275, "7", "7", U'7', false, 0, nullptr, nullptr, 0, 0},
    {276, "8", "8", U'8', false, 0, nullptr, nullptr, 0, 0},
    {277, "9", "9", U'9', false, 0, nullptr, nullptr, 0, 0},
    {278, "+", "Plus", U'+', true, 0, nullptr, nullptr, 0, 0},
    {292, "=", "Equals", 0, false, kMECmdEqual, "\u2260", "Not equal", 0, kMECmdNotEqual},
    {272, "4", "4", U'4', false, 0, nullptr, nullptr, 0, 0},
    {273, "5", "5", U'5', false, 0, nullptr, nullptr, 0, 0},
    {274, "6", "6", U'6', false, 0, nullptr, nullptr, 0, 0},
    {279, "\u2212", "Minus", U'-', true, 0, nullptr, nullptr, 0, 0},
    {293, "<", "Less than", 0, false, kMECmdLessThan, "\u2264", "Less or equal", 0, kMECmdLeq},
    {269, "1", "1", U'1', false, 0, nullptr, nullptr, 0, 0},
    {270, "2", "2", U'2', false, 0, nullptr, nullptr, 0, 0},
    {271, "3", "3", U'3', false, 0, nullptr, nullptr, 0, 0},
    {280, "\u00d7", "Times", U'*', true, 0, nullptr, nullptr, 0, 0},
    {294, ">", "Greater than", 0, false, kMECmdGreaterThan, "\u2265", "Greater or equal", 0, kMECmdGeq},
    {268, "0", "0", U'0', false, 0, nullptr, nullptr, 0, 0},
    {286, ".", "Decimal point", U'.', true, 0, ",", "Comma", U',', 0},
    {287, "^", "Power", U'^', true, 0, nullptr, nullptr, 0, 0},
    {281, "\u00f7", "Divide", U'/', true, 0, nullptr, nullptr, 0, 0},
    {283, "( )", "Parentheses", U'(', true, 0, nullptr, nullptr, 0, 0},
    {284, "1/x", "Reciprocal", 0, false, kMECmdReciprocal, nullptr, nullptr, 0, 0},
    {285, "\u221ax", "Square root", 0, false, kSquareRoot, nullptr, nullptr, 0, 0},
    {290, "\u2191", "Move out", 0, false, kMECmdMoveOut, nullptr, nullptr, 0, 0},
    {298, "not", "Not", 0, false, kNot, nullptr, nullptr, 0, 0},
    {296, "and", "And", 0, false, kMECmdAnd, nullptr, nullptr, 0, 0},
    {282, "|x|", "Absolute value", U'|', true, 0, nullptr, nullptr, 0, 0},
    {288, "\u2190", "Move left", 0, false, kMECmdMoveLeft, nullptr, nullptr, 0, 0},
    {291, "\u2193", "Move into", 0, false, kMECmdMoveInto, nullptr, nullptr, 0, 0},
    {289, "\u2192", "Move right", 0, false, kMECmdMoveRight, nullptr, nullptr, 0, 0},
    {297, "or", "Or", 0, false, kMECmdOr, nullptr, nullptr, 0, 0},
};

// A key shows its painted face (its "face" property, a face number), the pressed face
// while it is held down, and a dotted frame while it has the keyboard focus. Its text
// stays the sign in words for tool tips and tests; it is not drawn.
class CKeypadKey final : public QToolButton {
public:
    explicit CKeypadKey(int32_t face) { SetFace(face); }
    void SetFace(int32_t face)
    {
        // An unset property reads as 0, so the first real face number is stored; after that,
        // asking for the face already shown costs no repaint.
        if (property("face").toInt() == face)
            return;
        setProperty("face", face);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Pressed pictures are numbered at a fixed offset from the resting ones, for plain and Alt
        // faces alike.
        const int32_t face = property("face").toInt() + (isDown() ? vl_qt_UKeypadFaces::kPressedOffset : 0);
        painter.drawImage(QPoint(0, 0), vl_qt_UKeypadFaces::Paint(face, size(), devicePixelRatioF()));
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect().adjusted(3, 3, -3, -3);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
};

// The face a key shows: its code, or with Alt the number of its second face.
int32_t FaceNumber(int32_t code, bool option)
{
    if (!option)
        return code;
    // The cases must cover the keys that have an optionFace in kKeys. With Alt, key 293 changes
    // its text from < to ≤ and is painted with face 371; a key with an optionFace but no case here
    // would change its text and keep its old picture.
    switch (code) {
    case 292: return 295;
    case 293: return 371;
    case 294: return 370;
    case 286: return 372;
    default: return code;
    }
}

// Answers a pointer into the static table. Null means an unknown code: PressKey checks for it,
// while ShowOptionFaces relies on mKeys having been filled from the same table.
const SKeyDef* FindKey(int32_t code)
{
    for (const SKeyDef& key : kKeys)
        if (key.code == code)
            return &key;
    return nullptr;
}

// Which entries are expanded, by their path of texts, for the run of the program.
std::set<QStringList>& ExpandedPaths()
{
    // Shared by all panels. SaveExpansion replaces the whole set and ResetBrowserState empties it.
    static std::set<QStringList> paths;
    return paths;
}

// Climbs to the root, so the top entry's text comes first. Texts are used because the items
// themselves die with their tree; siblings with the same text share one path and so one expansion
// state.
QStringList PathOf(const QTreeWidgetItem* item)
{
    QStringList path;
    for (; item != nullptr; item = item->parent())
        path.prepend(item->text(0));
    return path;
}

// With a null parent the entry belongs to no tree until the caller passes it to addTopLevelItem.
// The function index is set even when there is none, because an unset value would read as 0, which
// is a valid registry index.
QTreeWidgetItem* NewEntry(QTreeWidgetItem* parent, const QString& text, int32_t description, int32_t function = -1)
{
    auto* item = new QTreeWidgetItem(parent, QStringList(text));
    item->setData(0, kDescriptionRole, description);
    item->setData(0, kFunctionRole, function);
    return item;
}

} // namespace

// The editor and the description label are kept by reference and must outlive the panel. The
// formula is read only while the tree is built.
vl_qt_CFormulaControlPanel::vl_qt_CFormulaControlPanel(const vl_CFormula& formula, vl_qt_CFormulaEditViewWidget& editor,
                                                       QLabel& description, QWidget* parent)
    : QWidget(parent), mEditor(editor), mDescription(description)
{
    setObjectName(QStringLiteral("controls"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 4, 2);
    row->setSpacing(0);
    // Made without a parent; adding it to the panel's layout makes it the panel's child.
    auto* keypad = new QWidget;
    keypad->setObjectName(QStringLiteral("keypad"));
    keypad->setAccessibleName(QStringLiteral("Keypad"));
    BuildKeypad(*keypad);
    row->addWidget(keypad, 0, Qt::AlignTop);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 4, 0, 0);
    right->setSpacing(4);
    mBrowser = new QTreeWidget;
    mBrowser->setObjectName(QStringLiteral("browser"));
    mBrowser->setAccessibleName(QStringLiteral("Names"));
    mBrowser->setHeaderHidden(true);
    mBrowser->setColumnCount(1);
    mBrowser->setMinimumHeight(60);
    // Filled before the signals are connected below. Restoring the expansion would otherwise fire
    // SaveExpansion after the first entry and overwrite the remembered set with a half-restored
    // tree.
    BuildBrowser(formula);
    mBrowser->installEventFilter(this);
    right->addWidget(mBrowser, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(1);
    mOK = new QPushButton(ListItem(kButtonList, 0));
    mCancel = new QPushButton(ListItem(kButtonList, 1));
    mApply = new QPushButton(ListItem(kButtonList, 2));
    mOK->setObjectName(QStringLiteral("ok"));
    mCancel->setObjectName(QStringLiteral("cancel"));
    mApply->setObjectName(QStringLiteral("apply"));
    // In a QDialog an auto-default button becomes the default one when it gets the focus.
    // Switching this off for all three keeps OK the default.
    mCancel->setAutoDefault(false);
    mApply->setAutoDefault(false);
    mOK->setAutoDefault(false);
    mOK->setDefault(true);
    // The layout order differs from the order of the texts in the list, which is OK, Cancel,
    // Apply.
    for (QPushButton* button : {mCancel, mApply, mOK})
        buttons->addWidget(button, 1);
    right->addLayout(buttons);
    row->addLayout(right, 1);

    QObject::connect(mBrowser, &QTreeWidget::itemSelectionChanged, this, [this] { ShowDescription(); });
    QObject::connect(mBrowser, &QTreeWidget::itemExpanded, this, [this] { SaveExpansion(); });
    QObject::connect(mBrowser, &QTreeWidget::itemCollapsed, this, [this] { SaveExpansion(); });
    QObject::connect(mBrowser, &QTreeWidget::itemDoubleClicked, this,
                     [this](QTreeWidgetItem* item, int) { InsertEntry(item); });
    // Alt held anywhere in the program shows the second faces while it is down.
    qApp->installEventFilter(this);
}

vl_qt_CFormulaControlPanel::~vl_qt_CFormulaControlPanel() { qApp->removeEventFilter(this); }

void vl_qt_CFormulaControlPanel::BuildKeypad(QWidget& keypad)
{
    auto* grid = new QGridLayout(&keypad);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    int index = 0;
    for (const SKeyDef& def : kKeys) {
        auto* button = new CKeypadKey(def.code);
        button->setObjectName(QStringLiteral("key%1").arg(def.code));
        button->setText(QString::fromUtf8(def.face));
        button->setAccessibleName(QString::fromUtf8(def.name));
        button->setToolTip(QString::fromUtf8(def.name));
        // From the keyboard only: a click leaves the focus (and the caret) in the formula.
        button->setFocusPolicy(Qt::TabFocus);
        button->setFixedSize(28, 24);
        // The order of the table is the layout: index 7, the "6" key, lands in row 1, column 2. A
        // key put in the middle of kKeys moves all those after it.
        grid->addWidget(button, index / 5, index % 5);
        const int32_t code = def.code;
        QObject::connect(button, &QToolButton::clicked, this, [this, code] {
            // Either sign of Alt is enough: mOption follows the key events the filter saw, and the
            // modifier state covers a press it did not see.
            PressKey(code, mOption || (QApplication::keyboardModifiers() & Qt::AltModifier) != 0);
        });
        mKeys.push_back(SKey{def.code, button});
        ++index;
    }
}

void vl_qt_CFormulaControlPanel::ShowOptionFaces(bool option)
{
    // The filter calls this for each key event that reaches it, so an unchanged state leaves
    // before any button is touched.
    if (option == mOption)
        return;
    mOption = option;
    for (const SKey& key : mKeys) {
        const SKeyDef* def = FindKey(key.code);
        // Without this test a key with a single face would lose its text and accessible name while
        // Alt is down.
        if (def->optionFace == nullptr)
            continue;
        key.button->setText(QString::fromUtf8(option ? def->optionFace : def->face));
        // The cast holds because BuildKeypad fills mKeys with CKeypadKey buttons only.
        static_cast<CKeypadKey*>(key.button)->SetFace(FaceNumber(key.code, option));
        key.button->setAccessibleName(QString::fromUtf8(option ? def->optionName : def->name));
    }
}

void vl_qt_CFormulaControlPanel::PressKey(int32_t code, bool option)
{
    const SKeyDef* def = FindKey(code);
    if (def == nullptr)
        return;
    vl_CFormulaEditView& view = mEditor.GetView();
    // Alt is ignored for a key without a second meaning, so Alt with "7" still types 7. Alt with
    // key 286 types the comma, passed through the separator mapping; Alt with key 292 has no
    // character to type and runs kMECmdNotEqual.
    const bool second = option && def->optionFace != nullptr;
    const char32_t typed = second ? def->optionTyped : def->typed;
    const int32_t command = second ? def->optionCommand : def->command;
    if (typed != 0) {
        const char32_t c = def->mapped ? MEClientCallbacks::Get().GetSeparatorChar(typed) : typed;
        view.TypeCharacter(c, 0);
    } else {
        view.DoEngineCommand(command);
    }
    // The edit went to the view directly, so the widget is refreshed afterwards.
    mEditor.Refresh();
}

void vl_qt_CFormulaControlPanel::BuildBrowser(const vl_CFormula& formula)
{
    mBrowser->clear();
    // Must stay the first top-level entry: InsertEntry takes topLevelItem(0) for the root of the
    // functions.
    auto* functions = new QTreeWidgetItem(mBrowser, QStringList(ListItem(kCategoryList, 11)));
    functions->setData(0, kDescriptionRole, 18443);
    functions->setData(0, kFunctionRole, -1);
    // Categories and groups by name, so that each function is placed with one lookup.
    std::map<std::pair<QString, QString>, QTreeWidgetItem*> places;
    std::vector<QTreeWidgetItem*> categories;
    // List items and description numbers run in step: category 4 has list item 4 and description
    // 18436, and the root above has item 11 and description 18443.
    for (int32_t c = 0; c <= 10; ++c) {
        QTreeWidgetItem* category = NewEntry(functions, ListItem(kCategoryList, c), 18432 + c);
        // An empty group in the key stands for the category itself, so a function without a group
        // is placed by the same lookup as one with a group.
        places[{category->text(0), QString()}] = category;
        // This category has three groups; list item 32, for example, gets description 18463 + 32 -
        // 31 = 18464.
        if (c == 5)
            for (int32_t g = 31; g <= 33; ++g)
                places[{category->text(0), ListItem(kCategoryList, g)}] =
                    NewEntry(category, ListItem(kCategoryList, g), 18463 + g - 31);
        // Fourteen groups, with descriptions 18449 to 18462; list item 20 gets 18449 + 20 - 17 =
        // 18452.
        if (c == 7)
            for (int32_t g = 17; g <= 30; ++g)
                places[{category->text(0), ListItem(kCategoryList, g)}] =
                    NewEntry(category, ListItem(kCategoryList, g), 18449 + g - 17);
    }
    vl_CFunctionRegistry& registry = vl_CFunctionRegistry::Instance();
    struct SPlaced {
        int32_t index;
        QString name, category, group;
    };
    // Functions are collected here and entered only after the pass, when all categories and groups
    // exist. Within a category the groups therefore come before the functions that stand directly
    // in it.
    std::vector<SPlaced> placed;
    for (int32_t i = 0; i < registry.GetEntryCount(); ++i) {
        const vl_CFunctionRegistrationInfo* info = registry.GetRegistrationInfo(i);
        if (info == nullptr)
            continue;
        qel_CString category, group, name;
        info->GetCategoryName(category);
        // An entry without a category has no place in the tree, and one without a display name has
        // nothing to show or insert; both are left out.
        if (category.empty())
            continue;
        info->GetGroupName(group);
        info->GetDisplayName(name);
        if (name.empty())
            continue;
        // Keeps the registry's own index, not the position in this list, because ShowDescription
        // looks the help text up by it. The names must equal the list's strings exactly to land in
        // the entries made above.
        SPlaced entry{i, Q(name), Q(category), Q(group)};
        // A category or group the table lacks is added: categories at the end of the
        // list, groups at the end of their category.
        if (places.count({entry.category, QString()}) == 0)
            places[{entry.category, QString()}] = NewEntry(functions, entry.category, 0);
        if (!entry.group.isEmpty() && places.count({entry.category, entry.group}) == 0)
            places[{entry.category, entry.group}] = NewEntry(places[{entry.category, QString()}], entry.group, 0);
        placed.push_back(std::move(entry));
    }
    // The pass above has entered each of these keys. For a missing one, operator[] would give a
    // null parent and the new entry would belong to no tree.
    for (const SPlaced& entry : placed)
        NewEntry(places[{entry.category, entry.group}], entry.name, 0, entry.index);

    // A collection's formula: its attributes, and its measures (the attributes of the
    // collection's own thing), each without the hidden ones.
    if (auto* caseData = dynamic_cast<vl_CCaseDataNamespace*>(&formula.GetNamespace())) {
        vl_CCaseDataNode* node = caseData->GetCaseDataNode();
        // Without a connected node neither entry is made, so the positions of the later top-level
        // entries are not fixed.
        if (node != nullptr && node->IsConnected()) {
            const auto list = [this](QTreeWidgetItem* entry, const std::unique_ptr<vl_CAttributeIterator>& it) {
                // Added before the loop, so the heading shows even when no attribute follows.
                mBrowser->addTopLevelItem(entry);
                vl_CAttributeReference ref;
                for (it->First(ref); !it->IsDone(); it->Next(ref)) {
                    if (ref.GetAttribute() == nullptr || (ref.GetAttribute()->GetFlags() & 0x08) != 0)
                        continue;
                    NewEntry(entry, Q(ref.GetAttribute()->GetName()), 0);
                }
            };
            list(NewEntry(nullptr, ListItem(kCategoryList, 12), 18444), node->NewAttributeIterator());
            // May be null; the measures heading is then still added, with an iterator built on
            // null.
            const vl_CComplexThing* measures = node->GetThing();
            list(NewEntry(nullptr, ListItem(kCategoryList, 13), 18445),
                 measures != nullptr ? measures->NewAttributeIterator() : std::make_unique<vl_CAttributeIterator>(nullptr));
        }
    }
    // The document's global values.
    QTreeWidgetItem* globals = NewEntry(nullptr, ListItem(kCategoryList, 14), 18446);
    mBrowser->addTopLevelItem(globals);
    // The result is null when the lookup finds no scope or one of another kind, and the heading
    // then stays empty.
    if (auto* scope = dynamic_cast<vl_CGlobalValueScope*>(
            vl_MGlobalValueScopeLookup::Get().FindScope(formula.GetNamespaceOwner())))
        scope->ForEachValue([globals](const std::string& name, vl_COperand&) {
            NewEntry(globals, QString::fromStdString(name), 0);
        });
    QTreeWidgetItem* special = NewEntry(nullptr, ListItem(kCategoryList, 15), 18447);
    mBrowser->addTopLevelItem(special);
    // Four fixed words, with descriptions 18466 to 18469. A plotted function's operands go under
    // the same heading, after them.
    for (int32_t i = 0; i <= 3; ++i)
        NewEntry(special, ListItem(kSpecialList, i), 18466 + i);
    // A plotted function's named operands, with their descriptions.
    if (auto* function = dynamic_cast<vl_CFunctionNamespace*>(&formula.GetNamespace()))
        if (const vl_COperandList* operands = function->GetOperandList())
            for (int32_t i = 0; i < operands->GetCount(); ++i)
                if (const vl_COperand* operand = operands->GetOperand(i); operand != nullptr && !operand->GetName().empty())
                    NewEntry(special, Q(operand->GetName()), operand->GetHelpID());
    QTreeWidgetItem* icons = NewEntry(nullptr, ListItem(kCategoryList, 16), 18448);
    mBrowser->addTopLevelItem(icons);
    for (const qel_CString& name : vl_UNamedIcons::GetDisplayNames())
        NewEntry(icons, Q(name), 0);

    // The expansion the editors of this run left.
    for (QTreeWidgetItemIterator it(mBrowser); *it != nullptr; ++it)
        if (ExpandedPaths().count(PathOf(*it)) != 0)
            (*it)->setExpanded(true);
}

void vl_qt_CFormulaControlPanel::SaveExpansion()
{
    // The set is built anew, so entries that were closed, or that this tree does not have, drop
    // out. An open entry inside a closed one still counts as expanded and comes back open.
    std::set<QStringList> paths;
    for (QTreeWidgetItemIterator it(mBrowser); *it != nullptr; ++it)
        if ((*it)->isExpanded())
            paths.insert(PathOf(*it));
    ExpandedPaths() = std::move(paths);
}

// Panels that are already open keep their trees as they are, and the next expansion or collapse in
// one of them fills the set again.
void vl_qt_CFormulaControlPanel::ResetBrowserState() { ExpandedPaths().clear(); }

void vl_qt_CFormulaControlPanel::ShowDescription()
{
    const QList<QTreeWidgetItem*> selected = mBrowser->selectedItems();
    QString text;
    if (!selected.isEmpty()) {
        const QTreeWidgetItem* item = selected.front();
        const int32_t function = item->data(0, kFunctionRole).toInt();
        const int32_t resource = item->data(0, kDescriptionRole).toInt();
        // The function index is tested first and against 0 inclusive, since 0 is a real index,
        // while a resource number of 0 means that there is no text. Entries with neither, such as
        // attributes and icon names, clear the label.
        if (function >= 0) {
            if (const vl_CFunctionRegistrationInfo* info = vl_CFunctionRegistry::Instance().GetRegistrationInfo(function)) {
                qel_CString help;
                info->GetHelpText(help);
                text = Q(help);
            }
        } else if (resource > 0) {
            text = Q(qel_CTextResource(resource).GetText());
        }
    }
    mDescription.setText(text);
}

void vl_qt_CFormulaControlPanel::InsertEntry(QTreeWidgetItem* item)
{
    // Top-level entries are headings and insert nothing.
    if (item == nullptr || item->parent() == nullptr)
        return;
    vl_CFormulaEditView& view = mEditor.GetView();
    const QString text = item->text(0);
    const QTreeWidgetItem* parent = item->parent();
    const QTreeWidgetItem* grand = parent->parent();
    const QTreeWidgetItem* functions = mBrowser->topLevelItem(0);
    // A function stands either directly in a category, where its grandparent is the functions
    // root, or in a group of a category, one level deeper.
    const bool isFunction = item->data(0, kFunctionRole).toInt() >= 0
                            && (grand == functions || (grand != nullptr && grand->parent() == functions));
    // Compared by text and before the function test, so these three words run an engine command
    // whichever branch they stand in.
    if (text == QLatin1String("and") || text == QLatin1String("or") || text == QLatin1String("not")) {
        view.DoEngineCommand(text == QLatin1String("and") ? kMECmdAnd
                             : text == QLatin1String("or") ? kMECmdOr
                                                           : kNotOperator);
    } else if (isFunction) {
        // A named local, because the string_view points into its bytes and they must last until
        // the call returns.
        const QByteArray name = text.toUtf8();
        view.InsertFunction(std::string_view(name.constData(), static_cast<size_t>(name.size())));
    } else {
        const QByteArray name = text.toUtf8();
        view.InsertText(std::string_view(name.constData(), static_cast<size_t>(name.size())), true);
    }
    mEditor.Refresh();
    // The pick left the keyboard focus in the tree; giving it back lets the user go on typing in
    // the formula.
    mEditor.setFocus(Qt::OtherFocusReason);
}

// Through the filter on the application this sees the events of other objects too, so whatever it
// does not consume must go on to the base class.
bool vl_qt_CFormulaControlPanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool option = (key->modifiers() & Qt::AltModifier) != 0;
        // The Alt key's own press carries the modifier; its release still does on some
        // platforms.
        if (key->key() == Qt::Key_Alt)
            option = type == QEvent::KeyPress;
        // Runs for each key event, so if a release of Alt was missed, the next key puts the faces
        // right.
        ShowOptionFaces(option);
        // Return and Enter count only while the tree has the event and a non-heading entry is
        // current. Answering true stops the key there, so it goes on neither to the tree nor to a
        // default button.
        if (watched == mBrowser && type == QEvent::KeyPress
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mBrowser->currentItem() != nullptr
            && mBrowser->currentItem()->parent() != nullptr) {
            InsertEntry(mBrowser->currentItem());
            return true;
        }
    } else if (type == QEvent::ApplicationDeactivate || type == QEvent::WindowDeactivate) {
        // When the user leaves with Alt held, as in switching to another program, its release may
        // not arrive here and the second faces would stay.
        ShowOptionFaces(false);
    }
    return QWidget::eventFilter(watched, event);
}

/*
 * Ties the components of a form to the Qt widgets of the same names and keeps the two in step. A
 * change in a component runs a refresh that copies its state into the widget; a user's action on
 * the widget goes through FromUser to the component, which may in turn refresh the widget. The
 * shared flag refreshing_ breaks the circle, since signals raised by a refresh are not taken as
 * the user's. The constructor binds the window first and then the named children, and the
 * destructor undoes the component side.
 */
#include "gui/binder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QGridLayout>
#include <QWindowStateChangeEvent>
#include <algorithm>

#include "gui/glyphs.h"
#include "platform/handler_guard.h"
#include "ui/controls.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/pages.h"

namespace quarvel::gui {

namespace {

QString ToQt(const std::string& text) {
  // The size is passed along, so a text with a null character inside is not cut there.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

// A text set in code shows its beginning, however long it is (typing keeps the caret where
// it is, since the text is then already the widget's).
void ShowFromStart(QLineEdit& line, const QString& text) {
  // The caret is moved second because setText leaves it at the end of the text.
  line.setText(text);
  line.setCursorPosition(0);
}

// The widget's selection with the program's line breaks.
std::string SelectedText(const QPlainTextEdit& text) {
  // Qt separates the lines of a selection with the paragraph separator character, not with a line
  // feed, so that is what gets replaced.
  QString selected = text.textCursor().selectedText();
  selected.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return FromQt(selected);
}

// The items of a radio group run down the first column, then the next, like the original
// platform's radio groups with several columns.
void PlaceInColumns(QGroupBox& box, QWidget& button, std::size_t index, std::size_t count,
                    int columns) {
  // Rounds up, so the last column may be shorter: 7 items in 3 columns give (7 + 2) / 3 = 3 per
  // column, and index 4 lands in row 1, column 1. The column count must be at least 1.
  const std::size_t perColumn = (count + static_cast<std::size_t>(columns) - 1) /
                                static_cast<std::size_t>(columns);
  const auto row = static_cast<int>(index % perColumn);
  const auto column = static_cast<int>(index / perColumn);
  // A box with another kind of layout takes the buttons one after the other, without columns.
  // There must be a layout; BindRadioGroup creates a grid when the box has none.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) grid->addWidget(&button, row, column);
  else box.layout()->addWidget(&button);
}

// Joined with a bare line feed, as toPlainText gives its text, so that BindMemo can compare the
// two.
QString JoinLines(const std::vector<std::string>& lines) {
  QStringList joined;
  joined.reserve(static_cast<qsizetype>(lines.size()));
  for (const auto& line : lines) joined << ToQt(line);
  return joined.join('\n');
}

}  // namespace

// Both references are kept and the destructor still uses the root, so the widget has to outlive
// the binder.
Binder::Binder(ui::Form& form, QWidget& root) : form_(form), root_(root) {
  BindForm();
  const QList<QObject*> objects = root.findChildren<QObject*>();
  for (QObject* object : objects) {
    if (object->objectName().isEmpty()) continue;
    ui::Component* component = form.FindComponent(FromQt(object->objectName()));
    // Widgets without a matching component stay as the layout made them, and one named like the
    // form itself is not bound a second time.
    if (component && component != &form) Bind(*object, *component);
  }
}

// The component side holds callbacks into this object, so they are cut here. The Qt connections
// made with this object as their context end with it.
Binder::~Binder() {
  root_.removeEventFilter(this);
  for (auto& [component, disconnects] : disconnects_) {
    for (auto& disconnect : disconnects) disconnect();
  }
}

void Binder::Follow(ui::Component& component, std::function<void()> refresh) {
  // The first refresh runs at once, so the widget starts with the component's state and not just
  // from its next change.
  Refreshing(refresh);
  Observe(component, component.Changed, [this, refresh] { Refreshing(refresh); });
}

void Binder::Refreshing(const std::function<void()>& refresh) {
  // The earlier value is put back instead of false, because refreshes nest: when an inner one
  // ends, the outer one is still running and its signals must still be ignored.
  const bool was = refreshing_;
  refreshing_ = true;
  refresh();
  refreshing_ = was;
}

void Binder::FromUser(const std::function<void()>& action) {
  // Without this test a refresh would write the widget's half-updated state back into the
  // component.
  if (refreshing_) return;
  platform::RunGuarded(action);
}

void Binder::FollowCommon(QWidget& widget, ui::Component& component, bool followVisible) {
  Follow(component, [&widget, &component, followVisible] {
    widget.setEnabled(component.Enabled());
    // isHidden tells whether the widget itself was hidden, while isVisible is also false when just
    // a parent is not shown, as on an inactive tab. The two sides being equal means that widget
    // and component disagree.
    if (followVisible && widget.isHidden() == component.Visible()) {
      widget.setVisible(component.Visible());
    }
    widget.setToolTip(ToQt(component.Hint()));
  });
}

// --- The form itself ----------------------------------------------------------------------

void Binder::BindForm() {
  Follow(form_, [this] {
    root_.setWindowTitle(ToQt(form_.Caption()));
    root_.setMinimumSize(form_.MinWidth(), form_.MinHeight());
    const ui::FontInfo& font = form_.Font();
    // Without a font name the widget keeps its own font, and without a size the font keeps its
    // default one.
    if (!font.Name.empty()) {
      QFont qfont(ToQt(font.Name));
      if (font.PointSize > 0) qfont.setPointSize(font.PointSize);
      root_.setFont(qfont);
    }
  });
  // A maximized or minimized form returns before the bounds are touched. For a normal one the
  // window leaves its special state first, so that the move and resize apply to the normal window.
  const auto applyBounds = [this] {
    switch (form_.GetWindowState()) {
      case ui::WindowState::Maximized:
        if (!root_.isMaximized()) root_.setWindowState(Qt::WindowMaximized);
        return;
      case ui::WindowState::Minimized:
        if (!root_.isMinimized()) root_.setWindowState(Qt::WindowMinimized);
        return;
      case ui::WindowState::Normal:
        if (root_.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) {
          root_.setWindowState(Qt::WindowNoState);
        }
        root_.move(form_.Left(), form_.Top());
        root_.resize(form_.Width(), form_.Height());
    }
  };
  Refreshing(applyBounds);
  // Refreshing keeps the move and resize events that this raises from being written back to the
  // form.
  Observe(form_, form_.BoundsChanged, [this, applyBounds] { Refreshing(applyBounds); });
  // Closing in code (a modal result, Close()) hides the window; the user's closing goes
  // through the form's OnClose in eventFilter.
  Observe(form_, form_.Closed, [this] {
    if (root_.isVisible()) root_.hide();
  });
  if (auto* dialog = qobject_cast<QDialog*>(&root_)) {
    // Escape and the dialog's own accept/reject hide it without a close event.
    connect(dialog, &QDialog::finished, this, [this] {
      FromUser([this] {
        // The dialog is already hidden when this signal comes, so a form that refuses to close has
        // to be shown again. A form that is no longer visible has been closed in code and is not
        // asked twice.
        if (form_.Visible() && !form_.Close()) root_.show();
      });
    });
  }
  Observe(form_, form_.FocusRequested, [this](ui::Component* control) { MoveFocus(*control); });
  root_.installEventFilter(this);
}

void Binder::MoveFocus(const ui::Component& control) {
  auto* widget = root_.findChild<QWidget*>(ToQt(control.Name()));
  // A control without a widget is passed over without an error.
  if (!widget) return;
  widget->setFocus(Qt::OtherFocusReason);
  if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit()) {
    // Puts the caret after the text with nothing selected.
    combo->lineEdit()->end(false);
  }
}

// Returning true ends the handling of an event here; false lets the window deal with it as usual.
bool Binder::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &root_) return false;
  switch (event->type()) {
    case QEvent::Close: {
      // Stays true for a form that is already closed, so its window may close without asking
      // OnClose again.
      bool closed = true;
      if (form_.Visible()) platform::RunGuarded([this, &closed] { closed = form_.Close(); });
      event->setAccepted(closed);
      return true;
    }
    case QEvent::KeyPress:
      // F1 that no control of the form took: the form's help.
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 && form_.OnHelp) {
        FromUser([this] { form_.OnHelp(); });
        return true;
      }
      return false;
    case QEvent::Move:
    case QEvent::Resize:
      // Bounds are noted for a normal window only, so the form keeps the size to go back to while
      // the window is maximized. Refreshing stops a resulting BoundsChanged from coming round as
      // another move by the user.
      if (!refreshing_ && root_.isVisible() &&
          !(root_.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        Refreshing([this] {
          form_.SetBounds(root_.x(), root_.y(), root_.width(), root_.height());
        });
      }
      return false;
    case QEvent::WindowStateChange:
      if (!refreshing_) {
        const Qt::WindowStates state = root_.windowState();
        Refreshing([this, state] {
          // Qt can set both flags at once, for a maximized window that is then minimized;
          // maximized is tested first and wins.
          form_.SetWindowState(state & Qt::WindowMaximized   ? ui::WindowState::Maximized
                               : state & Qt::WindowMinimized ? ui::WindowState::Minimized
                                                             : ui::WindowState::Normal);
        });
      }
      return false;
    default:
      return false;
  }
}

// --- Dispatch -----------------------------------------------------------------------------

void Binder::Bind(QObject& object, ui::Component& component) {
  // Menus come before widgets because QMenu is itself a QWidget and would otherwise be bound as a
  // plain control.
  if (auto* menu = qobject_cast<QMenu*>(&object)) {
    if (auto* item = dynamic_cast<ui::MenuItem*>(&component)) {
      BindMenu(*menu, *item);
      ++bound_;
    }
  } else if (auto* action = qobject_cast<QAction*>(&object)) {
    BindAction(*action, component);
    ++bound_;
  } else if (auto* widget = qobject_cast<QWidget*>(&object)) {
    if (BindWidget(*widget, component)) ++bound_;
  }
}

bool Binder::BindWidget(QWidget& widget, ui::Component& component) {
  if (dynamic_cast<ui::TabSheet*>(&component)) return true;  // the page control shows its tabs
  // The first matching type wins, so a component class derived from another one in this chain must
  // be tested before its base. A type that matches nothing still follows the enabled state,
  // visibility and hint.
  if (auto* c = dynamic_cast<ui::Button*>(&component)) BindButton(widget, *c);
  else if (auto* c = dynamic_cast<ui::CheckBox*>(&component)) BindCheckBox(widget, *c);
  else if (auto* c = dynamic_cast<ui::RadioButton*>(&component)) BindRadioButton(widget, *c);
  else if (auto* c = dynamic_cast<ui::Edit*>(&component)) BindEdit(widget, *c);
  else if (auto* c = dynamic_cast<ui::ComboBox*>(&component)) BindComboBox(widget, *c);
  else if (auto* c = dynamic_cast<ui::Memo*>(&component)) BindMemo(widget, *c);
  else if (auto* c = dynamic_cast<ui::Label*>(&component)) BindLabel(widget, *c);
  else if (auto* c = dynamic_cast<ui::ProgressBar*>(&component)) BindProgressBar(widget, *c);
  else if (auto* c = dynamic_cast<ui::UpDown*>(&component)) BindUpDown(widget, *c);
  else if (auto* c = dynamic_cast<ui::RadioGroup*>(&component)) BindRadioGroup(widget, *c);
  else if (auto* c = dynamic_cast<ui::PageControl*>(&component)) BindPageControl(widget, *c);
  else if (auto* view = qobject_cast<QAbstractItemView*>(&widget)) {
    if (auto* list = dynamic_cast<ui::ListView*>(&component)) BindListView(*view, *list);
    else if (auto* box = dynamic_cast<ui::ListBox*>(&component)) BindListBox(*view, *box);
    else FollowCommon(widget, component);
  } else {
    FollowCommon(widget, component);
  }
  return true;
}

// --- Simple controls ----------------------------------------------------------------------

void Binder::BindButton(QWidget& widget, ui::Button& button) {
  FollowCommon(widget, button);
  auto* qbutton = qobject_cast<QAbstractButton*>(&widget);
  // A widget of an unexpected kind keeps just the common properties. The other Bind methods handle
  // a mismatch the same way.
  if (!qbutton) return;
  Follow(button, [qbutton, &button] {
    qbutton->setText(ToQt(button.Caption()));
    // An empty glyph leaves the icon that the layout set.
    if (!button.Glyph().empty()) qbutton->setIcon(GlyphIcon(button.Glyph()));
  });
  connect(qbutton, &QAbstractButton::clicked, this, [this, &button] {
    FromUser([&button] { button.Click(); });
  });
}

void Binder::BindCheckBox(QWidget& widget, ui::CheckBox& check) {
  FollowCommon(widget, check);
  auto* box = qobject_cast<QAbstractButton*>(&widget);
  if (!box) return;
  box->setCheckable(true);
  Follow(check, [box, &check] {
    box->setText(ToQt(check.Caption()));
    box->setChecked(check.Checked());
  });
  connect(box, &QAbstractButton::clicked, this, [this, box, &check](bool checked) {
    FromUser([&check, checked] { check.SetChecked(checked); });
    // Qt has already toggled the box when the signal comes, so it is set to what the component now
    // holds, which a handler may have changed. Setting it in code does not emit clicked again.
    box->setChecked(check.Checked());
  });
}

void Binder::BindRadioButton(QWidget& widget, ui::RadioButton& radio) {
  FollowCommon(widget, radio);
  auto* button = qobject_cast<QAbstractButton*>(&widget);
  if (!button) return;
  // The components' groups decide which buttons exclude each other, not the widget parents.
  button->setAutoExclusive(false);
  button->setCheckable(true);
  Follow(radio, [button, &radio] {
    button->setText(ToQt(radio.Caption()));
    button->setChecked(radio.Checked());
  });
  connect(button, &QAbstractButton::clicked, this, [this, button, &radio] {
    FromUser([&radio] { radio.SetChecked(true); });
    button->setChecked(radio.Checked());  // a click on a checked button keeps it checked
  });
}

void Binder::BindEdit(QWidget& widget, ui::Edit& edit) {
  FollowCommon(widget, edit);
  auto* line = qobject_cast<QLineEdit*>(&widget);
  if (!line) return;
  Follow(edit, [line, &edit] {
    // The component's limit, where it sets one, else the layout's. A new maximum sets the text
    // again (the caret goes to its end): it comes first.
    if (edit.MaxLength() > 0 && line->maxLength() != edit.MaxLength()) {
      line->setMaxLength(edit.MaxLength());
    }
    const QString text = ToQt(edit.Text());
    // While the user types, the component's text equals the widget's, and setting it again would
    // move the caret.
    if (line->text() != text) ShowFromStart(*line, text);
    line->setReadOnly(edit.ReadOnly());
    line->setEchoMode(edit.Masked() ? QLineEdit::Password : QLineEdit::Normal);
  });
  // Unlike textChanged, textEdited is not emitted by setText, so it reports typing and not the
  // refresh.
  connect(line, &QLineEdit::textEdited, this, [this, &edit](const QString& text) {
    FromUser([&edit, text] { edit.SetText(FromQt(text)); });
  });
}

void Binder::BindComboBox(QWidget& widget, ui::ComboBox& combo) {
  FollowCommon(widget, combo);
  auto* box = qobject_cast<QComboBox*>(&widget);
  if (!box) return;
  Follow(combo, [this, box, &combo] {
    const bool editable = combo.GetStyle() == ui::ComboBox::Style::DropDown;
    // Qt creates a new line edit each time a box becomes editable and deletes it when the box
    // stops being so. The settings and the connection below therefore belong inside this branch.
    if (box->isEditable() != editable) {
      box->setEditable(editable);
      if (editable) {
        // The component holds the list: typed texts are not added to it, and no completion
        // changes the text behind the component's back.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
        // Only typing counts as the user's change of the text; a choice from the list comes
        // through `activated`.
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, &combo](const QString& t) {
          FromUser([&combo, t] { combo.SetText(FromQt(t)); });
        });
      }
    }
    QStringList items;
    for (const auto& item : combo.Items()) items << ToQt(item);
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
    // Reloading drops the selection and the edited text, so it is done only when the items differ.
    if (items != shown) {
      box->clear();
      box->addItems(items);
    }
    const QString text = ToQt(combo.Text());
    // The text the user is typing: selecting no item empties the edit, which then gets it back
    // with the caret where it was.
    const bool typed = editable && box->lineEdit()->text() == text;
    const int caret = editable ? box->lineEdit()->cursorPosition() : 0;
    box->setCurrentIndex(combo.ItemIndex());
    if (editable && box->currentText() != text) {
      if (typed) {
        box->setEditText(text);
        box->lineEdit()->setCursorPosition(caret);
      } else {
        ShowFromStart(*box->lineEdit(), text);
      }
    }
  });
  // This signal comes from the user's choice and not from setCurrentIndex, and also when the
  // current item is chosen again.
  connect(box, &QComboBox::activated, this, [this, &combo](int index) {
    FromUser([&combo, index] { combo.UserSelect(index); });
  });
}

void Binder::BindMemo(QWidget& widget, ui::Memo& memo) {
  FollowCommon(widget, memo);
  auto* text = qobject_cast<QPlainTextEdit*>(&widget);
  if (!text) return;
  Follow(memo, [text, &memo] {
    text->setReadOnly(memo.ReadOnly());
    const QString joined = JoinLines(memo.Lines());
    // Setting the same text again would reset the caret and the undo history on each keystroke.
    if (text->toPlainText() != joined) text->setPlainText(joined);
  });
  // The URL log grows by single lines all run long: append, never reload.
  Observe(memo, memo.LinesAppended, [this, text, &memo](std::size_t from) {
    Refreshing([text, &memo, from] {
      // Starts at the first new line; the earlier ones are already in the widget.
      for (std::size_t i = from; i < memo.Lines().size(); ++i) {
        text->appendPlainText(ToQt(memo.Lines()[i]));
      }
    });
  });
  connect(text, &QPlainTextEdit::textChanged, this, [this, text, &memo] {
    // A read-only memo is filled from the component alone, so its text changes are not sent back.
    if (memo.ReadOnly()) return;
    FromUser([text, &memo] { memo.SetText(FromQt(text->toPlainText())); });
  });
  Observe(memo, memo.AllSelected, [text] { text->selectAll(); });
  // This does not pass through FromUser, so a selection that changes during a refresh reaches the
  // component too.
  connect(text, &QPlainTextEdit::selectionChanged, this,
          [text, &memo] { memo.UserSelect(SelectedText(*text)); });
}

void Binder::BindLabel(QWidget& widget, ui::Label& label) {
  FollowCommon(widget, label);
  // A caption may be laid out as a plain label or as a group box, where it becomes the title.
  if (auto* qlabel = qobject_cast<QLabel*>(&widget)) {
    Follow(label, [qlabel, &label] { qlabel->setText(ToQt(label.Caption())); });
  } else if (auto* box = qobject_cast<QGroupBox*>(&widget)) {
    Follow(label, [box, &label] { box->setTitle(ToQt(label.Caption())); });
  }
}

void Binder::BindProgressBar(QWidget& widget, ui::ProgressBar& bar) {
  FollowCommon(widget, bar);
  auto* progress = qobject_cast<QProgressBar*>(&widget);
  if (!progress) return;
  Follow(bar, [progress, &bar] {
    // The bar's range is 64-bit but Qt's is int, so a maximum of 5000000000 is shown as 2147483647
    // instead of wrapping round.
    const auto clampInt = [](std::int64_t v) {
      return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    progress->setRange(clampInt(bar.Min()), clampInt(bar.Max()));
    progress->setValue(clampInt(bar.Position()));
  });
}

void Binder::BindUpDown(QWidget& widget, ui::UpDown& upDown) {
  FollowCommon(widget, upDown);
  auto* spin = qobject_cast<QSpinBox*>(&widget);
  if (!spin) return;
  Follow(upDown, [spin, &upDown] {
    // The range comes first because a spin box clamps its value: 50 set under an old range of 0 to
    // 10 would end as 10.
    spin->setRange(upDown.Min(), upDown.Max());
    spin->setValue(upDown.Position());
  });
  connect(spin, &QSpinBox::valueChanged, this, [this, spin, &upDown](int value) {
    // The component takes a step, not a value, so going from 5 to 8 is sent as 3. The next line
    // then shows the position the component settled on.
    FromUser([&upDown, value] { upDown.UserStep(value - upDown.Position()); });
    if (!refreshing_) Refreshing([spin, &upDown] { spin->setValue(upDown.Position()); });
  });
}

void Binder::BindRadioGroup(QWidget& widget, ui::RadioGroup& group) {
  FollowCommon(widget, group);
  auto* box = qobject_cast<QGroupBox*>(&widget);
  if (!box) return;
  if (!box->layout()) new QGridLayout(box);
  // Shared because the refresh and the click handlers below use the same list long after this
  // method has returned.
  auto buttons = std::make_shared<std::vector<QRadioButton*>>();
  Follow(group, [this, box, buttons, &group] {
    box->setTitle(ToQt(group.Caption()));
    // Buttons are rebuilt only when the number or texts of the items differ. A mere change of
    // selection thus doesn't delete the button whose click is being handled.
    bool same = buttons->size() == group.Items().size();
    for (std::size_t i = 0; same && i < buttons->size(); ++i) {
      same = (*buttons)[i]->text() == ToQt(group.Items()[i]);
    }
    if (!same) {
      for (QRadioButton* button : *buttons) delete button;
      buttons->clear();
      for (std::size_t i = 0; i < group.Items().size(); ++i) {
        auto* button = new QRadioButton(ToQt(group.Items()[i]), box);
        // With Qt's own exclusion the last checked button could not be unchecked, and a group with
        // no item chosen could not be shown.
        button->setAutoExclusive(false);
        PlaceInColumns(*box, *button, i, group.Items().size(), group.Columns());
        buttons->push_back(button);
        connect(button, &QRadioButton::clicked, this, [this, buttons, &group, i] {
          FromUser([&group, i] { group.SetItemIndex(static_cast<int>(i)); });
          // A click on the checked button unchecks it in Qt, so the marks are set again from the
          // component's index.
          Refreshing([buttons, &group] {
            for (std::size_t j = 0; j < buttons->size(); ++j) {
              (*buttons)[j]->setChecked(static_cast<int>(j) == group.ItemIndex());
            }
          });
        });
      }
    }
    // Runs after a rebuild too, since new buttons start unchecked. An index that matches no button
    // leaves the whole group unchecked.
    for (std::size_t i = 0; i < buttons->size(); ++i) {
      (*buttons)[i]->setChecked(static_cast<int>(i) == group.ItemIndex());
    }
  });
}

}  // namespace quarvel::gui

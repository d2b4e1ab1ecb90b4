// Forms and controls of the component layer: state kept in the object, mirrored to GTK widgets.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/handles.h"
#include "platform/keys.h"
#include "platform/sourceid.h"

typedef struct _GObject GObject;
typedef struct _GtkListStore GtkListStore;

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;
using TKeyEvent = std::function<void(TObject* sender, Word& key, TShiftState shift)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;

// Anchors: the sides of the parent whose distance the control keeps when the parent resizes.
using TAnchors = uint32_t;
constexpr TAnchors akLeft = 1, akTop = 2, akRight = 4, akBottom = 8;

enum TAlign { alNone, alClient };

// Modal results.
constexpr int mrNone = 0, mrOk = 1, mrCancel = 2;

class TWinControl;
class TPopupMenu;

// Every visible control: bounds in its parent's client area, anchors, enabled, visible.
class TControl : public TObject {
 public:
  ~TControl() override;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  void SetBounds(int left, int top, int width, int height);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetAnchors(TAnchors anchors);
  TAnchors Anchors() const { return anchors_; }
  void SetAlign(TAlign align);  // alClient fills the parent

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void SetTabOrder(int order);
  int TabOrder() const { return tabOrder_; }
  void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }
  TPopupMenu* PopupMenu() const { return popupMenu_; }
  // Font of the control's text (size in points, colour); affects labels, edits, lists. Every
  // control starts with the layer's default font (TFont's defaults), for which the windows'
  // fixed places are laid out.
  void SetFont(const TFont& font);
  const TFont& Font() const { return font_; }

  TWinControl* Parent() const { return parent_; }
  GtkWidget* Widget() const { return widget_.get(); }
  // The widget that takes the keyboard focus (the inner view of a scrolled list).
  virtual GtkWidget* FocusWidget() const { return widget_.get(); }

 protected:
  explicit TControl(TWinControl* parent);
  // The layer's constructors call this once they have made their widget; the control owns it.
  void AttachWidget(GtkWidget* widget);
  virtual void ApplyFont();
  // Mirrors the bounds to the widget (position in the parent's GtkFixed, size).
  virtual void ApplyBounds();
  // Told after the width or height changed.
  virtual void Resized() {}
  // Bounds as the layout sets them: no new anchor distances are taken.
  void Place(int left, int top, int width, int height);
  void RecordGaps();
  // Signal connections to the widget and its parts, cut before the widget goes.
  void Connect(void* instance, const char* signal, void (*handler)(), bool after = false);
  void DisconnectAll();

  TWinControl* parent_;
  WidgetRef widget_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAnchors anchors_ = akLeft | akTop;
  TAlign align_ = alNone;
  bool enabled_ = true, visible_ = true;
  int tabOrder_ = -1;
  TPopupMenu* popupMenu_ = nullptr;
  TFont font_;
  // Distances to the parent's right and bottom edges, kept for the anchors.
  int rightGap_ = 0, bottomGap_ = 0;
  std::vector<std::pair<GObject*, unsigned long>> connections_;
  friend class TWinControl;
};

// A control that holds other controls at fixed positions.
class TWinControl : public TControl {
 public:
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  // The container widget the children are placed in (a GtkFixed).
  GtkWidget* Container() const { return container_; }

 protected:
  explicit TWinControl(TWinControl* parent) : TControl(parent) {}
  ~TWinControl() override;
  // Moves the anchored and aligned children after the client area changed size.
  void ClientResized(int width, int height);
  void AddChild(TControl* child);
  void RemoveChild(TControl* child);
  void UpdateFocusChain();

  GtkWidget* container_ = nullptr;
  int clientWidth_ = 0, clientHeight_ = 0;
  bool sized_ = false;  // the client area has had a size; anchors keep distances from then on
  std::vector<TControl*> children_;
  friend struct LayoutSignals;
  friend class TControl;
};

enum TBorderStyle { bsSizeable, bsDialog };
enum TCloseAction { caNone, caHide, caFree };

class TMainMenu;

// A top-level window. Closing any form but the application's main form hides it;
// closing the main form ends the main loop.
class TForm : public TWinControl {
 public:
  TForm();
  ~TForm() override;

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  void SetClientSize(int width, int height);
  void SetBorderStyle(TBorderStyle style);  // bsDialog: fixed size, only the close box
  void SetKeyPreview(bool preview) { keyPreview_ = preview; }
  bool KeyPreview() const { return keyPreview_; }
  void SetMenu(TMainMenu* menu);

  void Show();
  void Hide();
  void Close();  // runs OnClose, then hides (or ends the program for the main form)
  // Shows the form modally in a nested main loop (timers and sockets go on) until
  // ModalResult is set or the form is closed; returns the result (mrCancel when closed).
  int ShowModal();
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result);
  bool IsModal() const { return modal_; }
  bool Active() const;

  // The control that has the focus in this form, or nullptr.
  TControl* FocusedControl() const;
  void SetActiveControl(TControl* control);

  TNotifyEvent OnCreate;  // run by TApplication::CreateForm after construction
  TNotifyEvent OnActivate;
  TNotifyEvent OnShow;
  std::function<void(TObject* sender, TCloseAction& action)> OnClose;
  TKeyEvent OnKeyDown;  // with KeyPreview: before the focused control sees the key
  TKeyEvent OnKeyUp;

  // The layer's own: delivers a key as GTK would (tests use it); true when consumed.
  bool DispatchKeyDown(Word key, TShiftState shift);
  bool DispatchKeyUp(Word key, TShiftState shift);

  void SetVisible(bool visible) override;

 protected:
  void ApplyBounds() override;

 private:
  void ApplyWindowSize();
  void Activated();     // the form became the active window: OnActivate once per activation
  void ActivateSoon();  // active from the next idle moment, unless it is already
  // Runs OnClose through the guard and returns what the form does: a handler that failed
  // leaves the default, so that a window whose close handler fails can still be closed.
  TCloseAction CloseAction();
  std::string caption_;
  bool keyPreview_ = false;
  bool modal_ = false;
  int modalResult_ = mrNone;
  bool active_ = false;
  bool placed_ = false;  // given a position on the screen: a modal showing keeps it
  SourceId activateSource_;
  TBorderStyle borderStyle_ = bsSizeable;
  TMainMenu* menu_ = nullptr;
  GtkWidget* vbox_ = nullptr;
  friend class TApplication;
  friend class ModalScope;
  friend struct FormSignals;
};

class TLabel : public TControl {
 public:
  explicit TLabel(TWinControl* parent);
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

 protected:
  void ApplyFont() override;

 private:
  std::string caption_;
};

// A horizontal bar that separates groups of fields.
class TBevel : public TControl {
 public:
  explicit TBevel(TWinControl* parent);
};

enum TEditCharCase { ecNormal, ecUppercase };

class TEdit : public TControl {
 public:
  explicit TEdit(TWinControl* parent);
  ~TEdit() override;
  std::string Text() const { return text_; }
  void SetText(const std::string& text);  // fires OnChange when the text differs
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  TColor Color() const { return color_; }
  void SetColor(TColor color);  // clWindow: the system's edit background
  void SetCharCase(TEditCharCase charCase) { charCase_ = charCase; }
  // The most characters the user can type in; 0: no limit.
  void SetMaxLength(int length);
  // Caret and selection, in bytes of Text. SetSelStart(-1) puts the caret at the end.
  int SelStart() const;
  void SetSelStart(int start);
  int SelLength() const;
  void SetSelLength(int length);
  void SetFocus();
  bool Focused() const;

  TNotifyEvent OnChange;
  TNotifyEvent OnClick;
  TKeyEvent OnKeyDown;

 protected:
  void ApplyFont() override;

 private:
  void TextFromWidget();
  std::string text_;
  bool readOnly_ = false;
  TColor color_ = clWindow;
  TEditCharCase charCase_ = ecNormal;
  bool updating_ = false;
  SourceId syncSource_;  // a pending copy of the text to a widget nobody types in
  void SyncWidget();
  friend struct EditSignals;
};

class TCheckBox : public TControl {
 public:
  explicit TCheckBox(TWinControl* parent);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);  // fires OnChange when the state changes
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  TNotifyEvent OnChange;
  TNotifyEvent OnClick;
  TMouseEvent OnMouseUp;
  TMouseEvent OnMouseDown;

 private:
  bool checked_ = false;
  std::string caption_;
  bool updating_ = false;
  friend struct CheckBoxSignals;
};

class TButton : public TControl {
 public:
  explicit TButton(TWinControl* parent);
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  void SetModalResult(int result) { modalResult_ = result; }
  int ModalResult() const { return modalResult_; }
  // A click as the user makes it: OnClick, then the modal result to the form.
  void Click();

  TNotifyEvent OnClick;

 private:
  std::string caption_;
  int modalResult_ = mrNone;
};

// A list of lines with a check box each.
class TCheckListBox : public TControl {
 public:
  explicit TCheckListBox(TWinControl* parent);

  int Count() const { return static_cast<int>(items_.size()); }
  std::string Item(int index) const;  // throws ListIndexError past the end
  int Add(const std::string& text);   // at its sorted place when Sorted; returns the index
  void Insert(int index, const std::string& text);
  void Delete(int index);
  void Clear();
  // First line whose text equals `text`; without regard to letter case when Sorted.
  int IndexOf(const std::string& text) const;
  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);  // sorting orders without regard to letter case

  bool Checked(int index) const;
  void SetChecked(int index, bool checked);  // fires no event
  bool Selected(int index) const;
  void SetSelected(int index, bool selected);
  int ItemIndex() const;  // the last selected line, -1 when none
  void SetItemIndex(int index);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool multi);

  TNotifyEvent OnClickCheck;  // a check changed by the user's click
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;

  // The layer's own, for tests: what a click on a line's box or text, or a
  // double click, does, with the same events in the same order as a real click.
  void UserClickCheck(int index);
  void UserClickLine(int index, TMouseButton button = mbLeft);
  void UserDoubleClickLine(int index);
  GtkWidget* FocusWidget() const override;  // the tree view inside the scrolled window

 protected:
  void ApplyFont() override;

 private:
  struct Line {
    std::string text;
    bool checked = false;
    bool selected = false;
  };
  void Rebuild();
  void CheckIndex(int index) const;
  void ShowSelection();
  // What a button press on line `index` (-1: below the lines) does, and its release.
  void Press(int index, bool onCheck, TMouseButton button, TShiftState shift, int x, int y,
             bool doubleClick);
  void Release(TMouseButton button, TShiftState shift, int x, int y, bool popup);
  void LinePoint(int index, bool onCheck, int& x, int& y) const;
  std::vector<Line> items_;
  bool sorted_ = false;
  bool multiSelect_ = false;
  bool updating_ = false;
  ObjectRef<GtkListStore> store_;
  friend struct ListSignals;
};

// A multi-line text.
class TMemo : public TControl {
 public:
  explicit TMemo(TWinControl* parent);
  int LineCount() const { return static_cast<int>(lines_.size()); }
  std::string Line(int index) const;
  void InsertLine(int index, const std::string& text);
  void AddLine(const std::string& text);
  void DeleteLine(int index);
  void ClearLines();
  std::string Text() const;  // lines joined by line feeds
  // The whole text; its lines are the pieces between line feeds (a CR before a LF goes too).
  void SetText(const std::string& text);
  void SetReadOnly(bool readOnly);
  // Long lines broken at word ends to the memo's width (no horizontal scrolling).
  void SetWordWrap(bool wrap);
  bool WordWrap() const { return wordWrap_; }
  // Without: Enter in the memo breaks no line.
  void SetWantReturns(bool want) { wantReturns_ = want; }
  bool WantReturns() const { return wantReturns_; }
  // The caret: X the character in the line, Y the line.
  TPoint CaretPos() const;
  void SetCaretPos(int x, int y);
  GtkWidget* FocusWidget() const override;  // the text view inside the scrolled window

 private:
  void Sync();
  std::vector<std::string> lines_;
  bool readOnly_ = false;
  bool wordWrap_ = false;
  bool wantReturns_ = true;
  bool updating_ = false;
  friend struct MemoSignals;
};

// Shows a bitmap; the program draws on Picture() and the image follows.
class TImage : public TControl {
 public:
  explicit TImage(TWinControl* parent);
  TBitmap& Picture() { return picture_; }

  TNotifyEvent OnResize;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;

 protected:
  void Resized() override;

 private:
  TBitmap picture_;
  friend struct ImageSignals;
};

// Two panes, one above the other, with a bar between them that the user drags.
class TPairSplitterSide : public TWinControl {
 public:
  explicit TPairSplitterSide(TWinControl* parent);

 protected:
  void ApplyBounds() override {}  // the splitter places its sides
  void Resized() override;
  friend class TPairSplitter;
};

class TPairSplitter : public TWinControl {
 public:
  explicit TPairSplitter(TWinControl* parent);
  TPairSplitterSide& Side(int index) { return index == 0 ? *top_ : *bottom_; }
  int Position() const;  // height of the upper pane
  void SetPosition(int position);

 protected:
  void Resized() override;  // the upper pane takes the extra room

 private:
  void LayoutSides();
  int HandleSize() const;
  int position_ = 0;
  bool updating_ = false;
  friend struct SplitterSignals;
  // Made in the constructor's body, once the splitter's own widget exists.
  std::unique_ptr<TPairSplitterSide> top_;
  std::unique_ptr<TPairSplitterSide> bottom_;
};

// Menus.
class TMenuItem : public TObject {
 public:
  // An item of a menu bar's menu, of a pop-up menu or a sub-item.
  TMenuItem(TMainMenu* menu, const std::string& caption);
  TMenuItem(TPopupMenu* menu, const std::string& caption);
  TMenuItem(TMenuItem* parent, const std::string& caption);
  ~TMenuItem() override;
  TMenuItem(const TMenuItem&) = delete;
  TMenuItem& operator=(const TMenuItem&) = delete;

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);  // shows or hides the tick; fires no event
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  void Click();  // as the user's click: OnClick

  TNotifyEvent OnClick;
  GtkWidget* Widget() const { return widget_.get(); }

 private:
  // Puts the new item widget at the position in the shell (-1: at the end); the item owns it.
  void Make(GtkWidget* shell, GtkWidget* item, int position);
  void MakeCheckable();  // a ticked item needs a check item widget
  GtkWidget* shell_ = nullptr;
  bool checkable_ = false;
  friend struct MenuSignals;
  std::string caption_;
  bool checked_ = false;
  bool enabled_ = true;
  bool updating_ = false;
  WidgetRef widget_;
  GtkWidget* submenu_ = nullptr;  // owned by the item's widget
};

class TMainMenu : public TObject {
 public:
  TMainMenu();
  ~TMainMenu() override;
  TMainMenu(const TMainMenu&) = delete;
  TMainMenu& operator=(const TMainMenu&) = delete;
  GtkWidget* Widget() const { return bar_.get(); }

 private:
  WidgetRef bar_;
};

class TPopupMenu : public TObject {
 public:
  TPopupMenu();
  ~TPopupMenu() override;
  TPopupMenu(const TPopupMenu&) = delete;
  TPopupMenu& operator=(const TPopupMenu&) = delete;
  void Popup();  // at the mouse pointer
  GtkWidget* Widget() const { return menu_.get(); }

 private:
  WidgetRef menu_;
};

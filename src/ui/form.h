#pragma once
// A form owns its components by name and its life-cycle events. Showing goes through the
// form's services, so the same form runs in a window, headless, or in a test.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/component.h"
#include "ui/signal.h"

namespace quarvel::ui {

class Services;

struct FontInfo {
  std::string Name;
  int PointSize = 9;
  bool operator==(const FontInfo&) const = default;
};

enum class ModalResult { None, OK, Cancel };
enum class WindowState { Normal, Minimized, Maximized };
enum class FormPosition { Designed, ScreenCenter };
// What closing does: nothing (the form stays open), hide it, or free it (the main form: the
// program ends).
enum class CloseAction { None, Hide, Free };

class Form : public Component {
 public:
  Form(Services& services, std::string name);
  ~Form() override;

  Services& App() const { return services_; }

  // Components by name, in creation order.
  const std::vector<Component*>& Components() const { return components_; }
  Component* FindComponent(const std::string& name) const;
  template <typename T>
  T* Find(const std::string& name) const {
    return dynamic_cast<T*>(FindComponent(name));
  }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetBounds(int left, int top, int width, int height);
  int MinWidth() const { return minWidth_; }
  int MinHeight() const { return minHeight_; }
  void SetMinSize(int width, int height);
  WindowState GetWindowState() const { return windowState_; }
  void SetWindowState(WindowState state);
  FormPosition Position() const { return position_; }
  void SetPosition(FormPosition position);
  // Moves the form to the middle of the screen's work area, keeping its size.
  void Centre();
  // The form's font; controls that carry no font of their own follow it. Empty name: the
  // platform's default.
  const FontInfo& Font() const { return font_; }
  void SetFont(const FontInfo& font);

  // Modal showing: the result is OK or Cancel. Setting a modal result other than None while
  // shown modally closes the form.
  ModalResult ShowModal();
  ModalResult GetModalResult() const { return modalResult_; }
  void SetModalResult(ModalResult result);
  // Non-modal showing.
  void Show();
  // Asks OnClose; returns whether the form closed.
  bool Close();

  // Called by the services when the form becomes visible.
  void DoShow();

  // The keyboard focus. The form moves it only to a control that can take it (enabled,
  // visible, on a shown form); the view follows FocusRequested.
  Component* FocusedControl() const { return focused_; }
  void FocusControl(Component& control);
  Signal<Component*> FocusRequested;

  Event OnShow;
  // F1 on the form: the forms with a "帮助" button open its topic.
  Event OnHelp;
  std::function<void(CloseAction&)> OnClose;
  // The default close action (Hide for dialogs, Free for the main form).
  CloseAction DefaultCloseAction = CloseAction::Hide;

  // The form closed (after OnClose allowed it) or its modal result was set.
  Signal<> Closed;
  Signal<> BoundsChanged;

 private:
  friend class Component;
  void Register(Component& component);
  void Unregister(Component& component);

  Services& services_;
  std::vector<Component*> components_;
  std::map<std::string, Component*> byName_;
  int left_ = 0, top_ = 0, width_ = 640, height_ = 480;
  int minWidth_ = 0, minHeight_ = 0;
  WindowState windowState_ = WindowState::Normal;
  FormPosition position_ = FormPosition::Designed;
  ModalResult modalResult_ = ModalResult::None;
  FontInfo font_;
  Component* focused_ = nullptr;
};

}  // namespace quarvel::ui

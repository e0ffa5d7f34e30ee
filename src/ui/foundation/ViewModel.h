#pragma once

namespace molvan {

// Marker of view models. A view model is made by its view and holds the view weakly.
class ViewModel {
public:
    virtual ~ViewModel() = default;
};

// A view driven by a view model: refresh from the model, or go back to the first look.
class ViewModelView {
public:
    virtual ~ViewModelView() = default;
    virtual void updateData() {}
    virtual void resetState() {}
};

// A row of the sheet's container that reacts to taps. The container highlights and selects only rows
// whose canSelectRow() is true; isActionable() is the same answer under its other name.
class ActionableRow {
public:
    virtual ~ActionableRow() = default;
    [[nodiscard]] virtual bool canSelectRow() const { return true; }
    [[nodiscard]] bool isActionable() const { return canSelectRow(); }
    virtual void didSelectRow() = 0;
};

} // namespace molvan

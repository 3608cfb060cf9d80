// EventTrigger: receives every pointer event on its object and runs the entries registered
// for that event, in list order. Designers fill the entries in the scene; code adds entries
// and listeners that receive the pointer data (the steering wheel's press, drag and release).
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/EventListOf.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace engine {

CC_ENUM(EventTriggerType, PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, Drop, Scroll,
        UpdateSelected, Select, Deselect, Move, InitializePotentialDrag, BeginDrag, EndDrag, Submit, Cancel);

class EventTrigger : public MonoBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler {
public:
    /// The calls run for one kind of event; listeners get the pointer data.
    using TriggerEvent = EventListOf<const PointerEventData&>;

    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        TriggerEvent callback;
    };

    std::vector<Entry> triggers;

    /// Adds an entry for the event and returns its callback list (entries keep their order;
    /// the reference stays valid until the next entry is added).
    TriggerEvent& Add(EventTriggerType id);

    void OnPointerEnter(const PointerEventData& e) override { Execute(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(const PointerEventData& e) override { Execute(EventTriggerType::PointerExit, e); }
    void OnPointerDown(const PointerEventData& e) override { Execute(EventTriggerType::PointerDown, e); }
    void OnPointerUp(const PointerEventData& e) override { Execute(EventTriggerType::PointerUp, e); }
    void OnPointerClick(const PointerEventData& e) override { Execute(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(const PointerEventData& e) override {
        Execute(EventTriggerType::InitializePotentialDrag, e);
    }
    void OnBeginDrag(const PointerEventData& e) override { Execute(EventTriggerType::BeginDrag, e); }
    void OnDrag(const PointerEventData& e) override { Execute(EventTriggerType::Drag, e); }
    void OnEndDrag(const PointerEventData& e) override { Execute(EventTriggerType::EndDrag, e); }
    void OnDrop(const PointerEventData& e) override { Execute(EventTriggerType::Drop, e); }

private:
    void Execute(EventTriggerType id, const PointerEventData& e);
};

} // namespace engine

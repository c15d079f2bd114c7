#pragma once

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/widgets/Animator.h"
#include "engine/widgets/AnimatorState.h"
#include "game/ui/ShowHidable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Journal = std::shared_ptr<std::vector<std::string>>;

// A panel that writes its completion hooks, its activity at that moment, into a journal.
class JournalPanel : public ShowHidable {
public:
    explicit JournalPanel(Journal journal) : _journal(std::move(journal)) {}

protected:
    // When a show transition has completed.
    void OnShowCompleted() override { Note("OnShowCompleted"); }
    // When a hide transition has completed.
    void OnHideCompleted() override { Note("OnHideCompleted"); }

private:
    void Note(const std::string& what) {
        _journal->push_back(what + (Object().ActiveSelf() ? "(on)" : "(off)"));
    }

    Journal _journal;
};

// A world with one inactive panel, optionally animated with the panel clips, whose
// ShowStateChanged is written into the journal.
class PanelFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60;

    void SetUp() override { Log::Clear(); }

    Handle<JournalPanel> MakePanel(bool animated, bool active = false) {
        GameObject& object = world.CreateObject("Panel");
        panel = object.AddComponent<JournalPanel>(journal);
        if (animated) {
            panel->anim = object.AddComponent<Animator>();
            panel->anim->AddState(AnimatorState::PanelShow());
            panel->anim->AddState(AnimatorState::PanelHide());
        }
        panel->ShowStateChanged().Subscribe([this](IShowHideable& sender, bool showing) {
            journal->push_back(std::string(&sender == panel.Get() ? "self" : "other") +
                               (showing ? ".changed(true)" : ".changed(false)"));
        });
        object.SetActive(active);
        return panel;
    }

    IShowHideable::Action Note(std::string what) {
        return [journal = journal, what] { journal->push_back(what); };
    }

    // Runs frames until the panel's state is `state`; the number of frames, or -1 after a
    // second of game time.
    int StepUntil(ShowState state) {
        for (int frames = 1; frames <= 60; ++frames) {
            world.RunFrame(FRAME);
            if (panel->CurrentShowState() == state)
                return frames;
        }
        return -1;
    }

    World world;
    Journal journal = std::make_shared<std::vector<std::string>>();
    Handle<JournalPanel> panel;
};

/*
 * Tests TLightSchemasClass, a fixed set of SCHEMACOUNT records addressed by slot index, where a
 * slot with an empty name counts as free and the named slots are expected to form a run from slot
 * 0. The tests cover adding, deleting, moving, resetting, repairing gaps in the run and copying.
 * They check the names in slot order, the indices the methods return, and whether a slot still
 * points to the same record. Make builds a collection from a list of names, and Names reads the
 * run back.
 */
#include "LightSchemas.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A collection whose slots hold the given names (empty = free), each with a recognisable
// change rate so that records can be followed through moves.
TLightSchemasClass Make(const std::vector<std::string>& names) {
    // Change rate i + 1 tags each record, so a test can tell which record ended up in a slot after
    // a move.
    TLightSchemasClass c;
    for (size_t i = 0; i < names.size(); ++i) {
        c.LightSchema(static_cast<int32_t>(i))->SetName(names[i]);
        c.LightSchema(static_cast<int32_t>(i))->SetChangeRate(static_cast<int32_t>(i) + 1);
    }
    return c;
}

// Trailing free slots are dropped, so the result holds the run plus any free slots inside it.
std::vector<std::string> Names(const TLightSchemasClass& c) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i)
        out.push_back(c.LightSchema(i)->Name());
    while (!out.empty() && out.back().empty())
        out.pop_back();
    return out;
}

// Indices -1 and 10 lie outside the ten slots: LightSchema gives nullptr and TooComplex gives
// false.
TEST(LightSchemas, NewCollectionHasTenFreeDefaultSlots) {
    TLightSchemasClass c;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        ASSERT_NE(c.LightSchema(i), nullptr);
        EXPECT_FALSE(c.LightSchema(i)->IsValid());
        EXPECT_EQ(c.LightSchema(i)->DayStart(), 480);
        EXPECT_EQ(c.LightSchema(i)->ModeInfo().StepCount, 0);
    }
    EXPECT_EQ(c.LightSchema(-1), nullptr);
    EXPECT_EQ(c.LightSchema(10), nullptr);
    EXPECT_FALSE(c.TooComplex(-1));
    EXPECT_FALSE(c.TooComplex(10));
}

// AddNewSchema returns the slot it filled, names it "nieuw" and resets its parameters, so the
// leftover DayStart 5 does not survive.
TEST(LightSchemas, AddFillsTheFirstFreeSlotWithDefaultsUntilFull) {
    TLightSchemasClass c;
    c.LightSchema(0)->SetDayStart(5); // leftover parameters are reset on add
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        EXPECT_EQ(c.AddNewSchema(), i);
        EXPECT_EQ(c.LightSchema(i)->Name(), "nieuw");
        EXPECT_EQ(c.LightSchema(i)->DayStart(), 480);
    }
    c.LightSchema(0)->SetName("eerste");
    // When full, AddNewSchema returns 0 and slot 0 keeps its name.
    EXPECT_EQ(c.AddNewSchema(), 0);
    EXPECT_EQ(c.LightSchema(0)->Name(), "eerste") << "a full collection changes nothing";
}

// Result is DeleteSchema's return: the deleted index, the index before it when the last of the run
// was deleted, -1 when the run becomes empty, and an out-of-range index unchanged.
struct TDeleteCase {
    std::vector<std::string> Before;
    int32_t Index;
    std::vector<std::string> After;
    int32_t Result;
};

TEST(LightSchemas, DeleteMovesTheDeletedRecordBehindTheRunAndFreesIt) {
    const std::vector<std::string> ten = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const TDeleteCase cases[] = {
        {{"A", "B", "C"}, 0, {"B", "C"}, 0},
        {{"A", "B", "C"}, 2, {"A", "B"}, 1},
        {{"A"}, 0, {}, -1},
        {ten, 3, {"0", "1", "2", "4", "5", "6", "7", "8", "9"}, 3},
        {ten, 9, {"0", "1", "2", "3", "4", "5", "6", "7", "8"}, 8},
        {{"A", "B"}, -1, {"A", "B"}, -1},
        {{"A", "B"}, 10, {"A", "B"}, 10},
        {{"A", "", "C"}, 1, {"A", "", "C"}, 0}, // broken run: a free slot cannot move, the loop ends
    };
    for (const auto& c : cases) {
        TLightSchemasClass s = Make(c.Before);
        // Taken before the delete so record identity can be checked afterwards; nullptr for
        // out-of-range indices.
        const TLightSettingsClass* deleted = s.LightSchema(c.Index);
        EXPECT_EQ(s.DeleteSchema(c.Index), c.Result);
        EXPECT_EQ(Names(s), c.After);
        // Only a valid index whose slot was named has a record that moves.
        if (deleted && !c.Before[static_cast<size_t>(c.Index)].empty()) {
            // The record itself travelled to the end of the run and kept its parameters.
            const int32_t last = static_cast<int32_t>(c.After.size());
            EXPECT_EQ(s.LightSchema(last), deleted);
            // The record's change rate is still its Make tag, so its parameters moved with it.
            EXPECT_EQ(deleted->ChangeRate(), c.Index + 1);
        }
    }
}

// Delete frees the record without resetting it: DayStart 77 moves to slot 2, and only the next
// AddNewSchema restores 480.
TEST(LightSchemas, AddAfterDeleteResetsTheLeftoverParameters) {
    TLightSchemasClass s = Make({"A", "B", "C"});
    s.LightSchema(1)->SetDayStart(77);
    s.DeleteSchema(1);
    EXPECT_EQ(s.LightSchema(2)->DayStart(), 77);
    EXPECT_EQ(s.AddNewSchema(), 2);
    EXPECT_EQ(s.LightSchema(2)->DayStart(), 480);
    EXPECT_EQ(Names(s), (std::vector<std::string>{"A", "C", "nieuw"}));
}

// A move that would leave the run or touch a free or out-of-range slot returns the index
// unchanged.
TEST(LightSchemas, MovesStayInsideTheRun) {
    TLightSchemasClass s = Make({"A", "B", "C", "D"});
    EXPECT_EQ(s.MoveSchemaUp(0), 0);
    EXPECT_EQ(s.MoveSchemaDown(3), 3); // slot 4 is free
    EXPECT_EQ(s.MoveSchemaDown(4), 4); // a free slot does not move
    EXPECT_EQ(s.MoveSchemaUp(4), 4);
    EXPECT_EQ(s.MoveSchemaDown(-1), -1);
    EXPECT_EQ(s.MoveSchemaUp(10), 10);
    EXPECT_EQ(Names(s), (std::vector<std::string>{"A", "B", "C", "D"}));
    // Pointer kept to show that MoveSchemaDown swaps records rather than copying values.
    const TLightSettingsClass* c = s.LightSchema(2);
    EXPECT_EQ(s.MoveSchemaDown(2), 3);
    EXPECT_EQ(s.LightSchema(3), c);
    EXPECT_EQ(Names(s), (std::vector<std::string>{"A", "B", "D", "C"}));
    EXPECT_EQ(s.MoveSchemaUp(3), 2);
    EXPECT_EQ(Names(s), (std::vector<std::string>{"A", "B", "C", "D"}));

    // In a full collection slot 9 has nothing below it to swap with.
    TLightSchemasClass full = Make({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    EXPECT_EQ(full.MoveSchemaDown(9), 9);
}

// ResetSchema restores the default parameters but keeps the name and the built ModeInfo.
TEST(LightSchemas, ResetKeepsNameAndModeAndRestoresDefaults) {
    TLightSchemasClass s = Make({"A"});
    s.LightSchema(0)->SetDayStart(100);
    s.LightSchema(0)->BuildModeInfo();
    const int32_t steps = s.LightSchema(0)->ModeInfo().StepCount;
    s.ResetSchema(0);
    EXPECT_EQ(s.LightSchema(0)->Name(), "A");
    EXPECT_EQ(s.LightSchema(0)->DayStart(), 480);
    EXPECT_EQ(s.LightSchema(0)->ChangeRate(), 20);
    EXPECT_EQ(s.LightSchema(0)->ModeInfo().StepCount, steps);

    // Out of range: nothing changes in any slot.
    s.LightSchema(0)->SetDayStart(100);
    // The JSON text serves as a snapshot of every slot.
    const std::string before = s.ToJSON();
    s.ResetSchema(-1);
    s.ResetSchema(10);
    EXPECT_EQ(s.ToJSON(), before);
}

// RepairRun reports the slots that were free and the moves that closed them; D moving from slot 3
// to slot 1 is the second move, after B moves from 1 to 0.
TEST(LightSchemas, RepairRunMovesNamedSchemasToTheFrontInOrder) {
    TLightSchemasClass s = Make({"", "B", "", "D"});
    const TLightSettingsClass* d = s.LightSchema(3);
    const TClosedGaps gaps = s.RepairRun();
    EXPECT_EQ(Names(s), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(gaps.FreeSlots, (std::vector<int32_t>{0, 2}));
    ASSERT_EQ(gaps.Moves.size(), 2u);
    EXPECT_EQ(gaps.Moves[1].From, 3);
    EXPECT_EQ(gaps.Moves[1].To, 1);
    EXPECT_EQ(s.LightSchema(1), d);
}

// Copy construction makes new records, so renaming in b leaves a alone; assignment writes into a's
// existing records, so slot 0 keeps its pointer.
TEST(LightSchemas, CopyIsDeepAndAssignmentKeepsRecords) {
    TLightSchemasClass a = Make({"A"});
    TLightSchemasClass b(a);
    b.LightSchema(0)->SetName("B");
    EXPECT_EQ(a.LightSchema(0)->Name(), "A");
    const TLightSettingsClass* record = a.LightSchema(0);
    a = b;
    EXPECT_EQ(a.LightSchema(0), record);
    EXPECT_EQ(a.LightSchema(0)->Name(), "B");
}

} // namespace

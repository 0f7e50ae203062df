// Properties: fields the host reads and writes itself with the width of
// their type, getter and setter functions, and property-style method pairs.
#include <cstddef>
#include <cstring>

#include "entries.h"
#include "host_test.h"

namespace kivotest {
namespace {

using simhost::Value;

// The probe's InstanceData. Bytes 1 to 3 sit beside the Boolean field and
// must never be touched through it. Packed to four bytes, as the host's
// 32-bit records are, so that the layout is the same on both targets.
#pragma pack(push, 4)
struct ProbeData {
    uint8_t flag;       // 0
    uint8_t beside[3];  // 1
    int32_t count;      // 4
    double ratio;       // 8
    HostString title;   // 16
    HostObject image;   // 20
    // Three properties share this word: Level and Computed take it as an integer, Switch as a
    // Boolean in its low byte.
    int32_t level;      // 24
    double scale;       // 28
    HostString label;   // 36
    uint8_t editable;   // 40
    uint8_t pad[3];
    float gain;      // 44
    uint32_t after;  // 48
};
#pragma pack(pop)
// The offsets above hold only with four-byte packing and four-byte host handles. With eight-byte
// alignment, for example, scale would move from 28 to 32 and the total would no longer be 52.
static_assert(sizeof(ProbeData) == 52, "probe layout");

extern ClassDefinition g_fields;
// The data lies dataOffset bytes after the start of the instance. The host writes that offset on
// registration, so the address is right only once PluginRegisterClass has run.
ProbeData& DataOf(HostObject instance) {
    return *reinterpret_cast<ProbeData*>(reinterpret_cast<uint8_t*>(instance) + g_fields.dataOffset);
}

void KIVO_CALL Construct(HostObject self) { std::memset(DataOf(self).beside, 0x5A, 3); }
void KIVO_CALL Destruct(HostObject self) {
    HOST(KIVOUnlockString)(DataOf(self).title);
    HOST(KIVOUnlockObject)(DataOf(self).image);
    HOST(KIVOUnlockString)(DataOf(self).label);
}

// Trace of the latest setter call. The setters replace the whole record but carry the count on,
// since g_setter.calls + 1 is worked out before the assignment; SetUp puts it back to zero.
struct SetterCall {
    HostObject instance;
    uint32_t hostWord;
    int calls;
} g_setter;

// Stores ten times the value, so a direct read shows whether the setter ran: assigning 4 leaves
// 40, while a direct write would leave 4.
void KIVO_CALL SetLevel(HostObject self, uint32_t hostWord, int32_t value) {
    g_setter = {self, hostWord, g_setter.calls + 1};
    DataOf(self).level = value * 10;
}
void KIVO_CALL SetScale(HostObject self, uint32_t hostWord, double value) {
    g_setter = {self, hostWord, g_setter.calls + 1};
    DataOf(self).scale = value;
}
// The value comes in on the caller's reference, so the field must lock it for itself. Unlocking
// first also works when the same string is assigned again, as long as the caller holds its
// reference through the call.
void KIVO_CALL SetLabel(HostObject self, uint32_t hostWord, HostString value) {
    g_setter = {self, hostWord, g_setter.calls + 1};
    HOST(KIVOUnlockString)(DataOf(self).label);
    DataOf(self).label = value;
    HOST(KIVOLockString)(value);
}
void KIVO_CALL SetFlagRaw(HostObject self, uint32_t hostWord, uint32_t value) {
    g_setter = {self, hostWord, g_setter.calls + 1};
    std::memcpy(&DataOf(self).level, &value, 4);
}
int32_t KIVO_CALL GetLevelPlusOne(HostObject self) { return DataOf(self).level + 1; }
double KIVO_CALL GetScaleTwice(HostObject self) { return DataOf(self).scale * 2; }
// Returns the stored string itself, not a duplicate. The lock creates the reference that the
// reader must unlock; without it, that unlock would take away the field's own.
HostString KIVO_CALL GetLabelCopy(HostObject self) {
    HOST(KIVOLockString)(DataOf(self).label);
    return DataOf(self).label;
}

// With editable at 0 this returns 0x200, which is not zero as a whole word but must read as false;
// with editable at 1 it returns 0x201, which must read as true.
uint32_t KIVO_CALL GetEditable(HostObject self) { return DataOf(self).editable | 0x200; }  // junk above the low byte
HostObject g_pairInstance;
uint32_t g_pairValue;
void KIVO_CALL SetEditable(HostObject self, uint32_t value) {
    g_pairInstance = self;
    g_pairValue = value;
    DataOf(self).editable = value & 0xFF;
}
uint32_t KIVO_CALL ParenthesisedMethod(HostObject) { return 1; }

// Casting to void* drops the signature, so the compiler cannot check a function against the type
// named in its record; argument order and width must be matched by hand.
#define FN(f) reinterpret_cast<void*>(&f)
#define DIRECT kKIVODirectAccess
// Rows with DIRECT twice are read and written by the host alone. Level and Switch add a setter,
// Computed a getter, Scale and Label both. Offsets count from the start of ProbeData, the address
// DataOf gives; the functions find their field through DataOf instead.
PropertyDefinition g_properties[] = {
    {"Behavior", "Flag", "Boolean", 0, DIRECT, DIRECT, offsetof(ProbeData, flag), 0, 0, nullptr},
    {nullptr, "Count", "Integer", 0, DIRECT, DIRECT, offsetof(ProbeData, count), 0, 0, nullptr},
    {nullptr, "Ratio", "Double", 0, DIRECT, DIRECT, offsetof(ProbeData, ratio), 0, 0, nullptr},
    {"Appearance", "Title", "String", 1, DIRECT, DIRECT, offsetof(ProbeData, title), 0, 0, nullptr},
    {nullptr, "Image", "Picture", 1, DIRECT, DIRECT, offsetof(ProbeData, image), 0, 0, nullptr},
    {nullptr, "Level", "Integer", 0, DIRECT, FN(SetLevel), offsetof(ProbeData, level), 0, 0, nullptr},
    {nullptr, "Scale", "Double", 0, FN(GetScaleTwice), FN(SetScale), offsetof(ProbeData, scale), 0, 0, nullptr},
    {nullptr, "Label", "String", 0, FN(GetLabelCopy), FN(SetLabel), offsetof(ProbeData, label), 0, 0, nullptr},
    {nullptr, "Switch", "Boolean", 0, DIRECT, FN(SetFlagRaw), offsetof(ProbeData, level), 0, 0, nullptr},
    {nullptr, "Computed", "Integer", 0, FN(GetLevelPlusOne), DIRECT, offsetof(ProbeData, level), 0, 0, nullptr},
    {nullptr, "Gain", "Single", 0, DIRECT, DIRECT, offsetof(ProbeData, gain), 0, 0, nullptr},
};
MethodDefinition g_methods[] = {
    {FN(GetEditable), FN(SetEditable), "EditableZVK as boolean", 0},
    {FN(ParenthesisedMethod), FN(SetEditable), "Ready() as boolean", 0},
};
// The property count follows its array, but the method count at the end is a plain 2 and must be
// changed together with g_methods.
ClassDefinition g_fields = {kKIVOInterfaceVersion,
                            "FieldProbe",
                            0,
                            sizeof(ProbeData),
                            0,
                            FN(Construct),
                            FN(Destruct),
                            g_properties,
                            sizeof g_properties / sizeof g_properties[0],
                            g_methods,
                            2};

class PropertyTest : public HostTest {
protected:
    // Registration comes before the instance is made, since the class is found by name and
    // Construct already needs the offset that registration writes.
    void SetUp() override {
        HostTest::SetUp();
        g_setter = SetterCall();
        HOST(PluginRegisterClass)(&g_fields);
        probe_ = HOST(PluginNewInstance)("FieldProbe");
        ASSERT_NE(probe_, nullptr);
    }
    void TearDown() override {
        // Drops the fixture's reference; Destruct then gives back what the fields hold. A test
        // that calls ResetHost sets probe_ to null, so that no handle from before the reset is
        // unlocked here.
        HOST(KIVOUnlockObject)(probe_);
        HostTest::TearDown();
    }
    ProbeData& data() { return DataOf(probe_); }
    HostObject probe_ = nullptr;
};

TEST_F(PropertyTest, ABooleanFieldIsOneByte) {
    simhost::SetProperty(probe_, "Flag", Value::Bool(true));
    EXPECT_EQ(data().flag, 1);
    EXPECT_EQ(data().beside[0], 0x5A);
    EXPECT_EQ(data().beside[2], 0x5A);
    EXPECT_TRUE(simhost::GetProperty(probe_, "flag").boolean);
    simhost::SetProperty(probe_, "Flag", Value::Bool(false));
    EXPECT_EQ(data().flag, 0);
    // A four-byte read would see 0x5A5A5A00 here, the cleared flag with the three guard bytes
    // above it, and call it true.
    EXPECT_FALSE(simhost::GetProperty(probe_, "Flag").boolean) << "the bytes beside it do not count";
}

TEST_F(PropertyTest, AnIntegerFieldIsFourBytes) {
    for (int32_t v : {-7, 0, 0x12345678}) {
        simhost::SetProperty(probe_, "Count", Value::Int(v));
        EXPECT_EQ(data().count, v);
        EXPECT_EQ(simhost::GetProperty(probe_, "Count").integer, v);
    }
    EXPECT_EQ(data().beside[2], 0x5A);
    EXPECT_EQ(data().ratio, 0.0);
}

TEST_F(PropertyTest, ADoubleFieldIsEightBytes) {
    // This value has no exact float form, so the equality checks fail if it passes through four
    // bytes on the way.
    simhost::SetProperty(probe_, "Ratio", Value::Real(-2.5e-7));
    EXPECT_EQ(data().ratio, -2.5e-7);
    EXPECT_EQ(simhost::GetProperty(probe_, "Ratio").real, -2.5e-7);
    EXPECT_EQ(data().count, 0);
    EXPECT_EQ(data().title, nullptr);
}

TEST_F(PropertyTest, ASingleFieldIsAFourByteFloat) {
    // The field behind gain; an eight-byte write at offset 44 would run over it.
    data().after = 0x5A5A5A5A;
    simhost::SetProperty(probe_, "Gain", Value::Real(0.75));
    EXPECT_EQ(data().gain, 0.75f);
    EXPECT_EQ(data().after, 0x5A5A5A5Au);
    data().gain = -3.5f;
    Value read = simhost::GetProperty(probe_, "Gain");
    EXPECT_EQ(read.kind, simhost::ValueKind::Single);
    EXPECT_EQ(read.real, -3.5);
}

// The field owns one reference: the host takes one for the new value, gives
// back the old one, and hands every reader a reference of its own.
TEST_F(PropertyTest, AStringFieldHoldsAReferenceOfItsOwn) {
    HostString first = simhost::NewString("first");
    HostString second = simhost::NewString("second");
    simhost::SetProperty(probe_, "Title", Value::Str(first));
    EXPECT_EQ(data().title, first);
    EXPECT_EQ(simhost::ReferenceCount(first), 2);
    simhost::SetProperty(probe_, "Title", Value::Str(second));
    EXPECT_EQ(simhost::ReferenceCount(first), 1);
    EXPECT_EQ(simhost::ReferenceCount(second), 2);

    Value read = simhost::GetProperty(probe_, "Title");
    EXPECT_EQ(read.string, second);
    EXPECT_EQ(simhost::ReferenceCount(second), 3);
    HOST(KIVOUnlockString)(read.string);

    // The new reference and the released old one cancel out, so the count stays at 2: the test's
    // and the field's.
    simhost::SetProperty(probe_, "Title", Value::Str(second));  // the same value again
    EXPECT_EQ(simhost::ReferenceCount(second), 2);
    simhost::SetProperty(probe_, "Title", Value::Nil());
    EXPECT_EQ(data().title, nullptr);
    EXPECT_EQ(simhost::ReferenceCount(second), 1);
    EXPECT_EQ(simhost::GetProperty(probe_, "Title").string, nullptr);
    HOST(KIVOUnlockString)(first);
    HOST(KIVOUnlockString)(second);
}

TEST_F(PropertyTest, AnObjectFieldHoldsAReferenceOfItsOwn) {
    simhost::Pixels pixels;
    pixels.width = pixels.height = 1;
    pixels.argb = {0xFF000000};
    HostObject picture = simhost::NewPicture(pixels);
    simhost::SetProperty(probe_, "Image", Value::Obj(picture));
    EXPECT_EQ(data().image, picture);
    EXPECT_EQ(simhost::ReferenceCount(picture), 2);
    Value read = simhost::GetProperty(probe_, "Image");
    EXPECT_EQ(read.object, picture);
    HOST(KIVOUnlockObject)(read.object);
    // The field's reference keeps the picture alive past this unlock, so asking for its count on
    // the next line is still valid.
    HOST(KIVOUnlockObject)(picture);
    EXPECT_EQ(simhost::ReferenceCount(picture), 1) << "the instance's reference keeps it";
    // the destructor releases it with the instance
}

TEST_F(PropertyTest, ASetterFunctionReceivesTheInstanceAHostWordAndTheValue) {
    simhost::SetProperty(probe_, "Level", Value::Int(4));
    EXPECT_EQ(g_setter.calls, 1);
    EXPECT_EQ(g_setter.instance, probe_);
    EXPECT_EQ(data().level, 40);
    EXPECT_EQ(simhost::GetProperty(probe_, "Level").integer, 40) << "read directly";
    EXPECT_EQ(simhost::GetProperty(probe_, "Computed").integer, 41) << "read through the getter";
}

TEST_F(PropertyTest, ADoubleReachesTheSetterWholeAfterTheHostWord) {
    simhost::SetProperty(probe_, "Scale", Value::Real(1.0 / 3.0));
    EXPECT_EQ(g_setter.instance, probe_);
    EXPECT_EQ(data().scale, 1.0 / 3.0);
    // The getter doubles the stored third. Doubling is exact in binary floating point, so the
    // result can be compared with 2.0 / 3.0 for equality.
    EXPECT_EQ(simhost::GetProperty(probe_, "Scale").real, 2.0 / 3.0);
}

TEST_F(PropertyTest, AStringSetterGetsTheCallersReferenceAndKeepsItsOwn) {
    HostString label = simhost::NewString("label");
    simhost::SetProperty(probe_, "Label", Value::Str(label));
    EXPECT_EQ(g_setter.instance, probe_);
    // One reference is the test's, the other the lock in SetLabel; a further lock by the host
    // would make 3.
    EXPECT_EQ(simhost::ReferenceCount(label), 2) << "only the setter's own lock";
    Value read = simhost::GetProperty(probe_, "Label");
    EXPECT_EQ(read.string, label);
    HOST(KIVOUnlockString)(read.string);
    HOST(KIVOUnlockString)(label);
}

TEST_F(PropertyTest, ABooleanSetterGetsAWordWhoseLowByteCounts) {
    // All bits are set beforehand, so the low byte checked below must come from the setter and not
    // from zeroed data.
    data().level = -1;
    simhost::SetProperty(probe_, "Switch", Value::Bool(true));
    EXPECT_EQ(data().level & 0xFF, 1);
    EXPECT_TRUE(simhost::GetProperty(probe_, "Switch").boolean);
    simhost::SetProperty(probe_, "Switch", Value::Bool(false));
    EXPECT_EQ(data().level & 0xFF, 0);
    EXPECT_FALSE(simhost::GetProperty(probe_, "Switch").boolean);
}

// A method with both functions and no parentheses is a readable and
// assignable name; its setter takes the value straight after the instance.
TEST_F(PropertyTest, APropertyStylePairReadsAndAssigns) {
    simhost::SetProperty(probe_, "EditableZVK", Value::Bool(true));
    EXPECT_EQ(g_pairInstance, probe_);
    EXPECT_EQ(g_pairValue & 0xFF, 1u);
    Value read = simhost::GetProperty(probe_, "editablezvk");
    EXPECT_EQ(read.kind, simhost::ValueKind::Boolean);
    EXPECT_TRUE(read.boolean);
    simhost::SetProperty(probe_, "EditableZVK", Value::Bool(false));
    EXPECT_FALSE(simhost::GetProperty(probe_, "EditableZVK").boolean) << "0x200 has a zero low byte";
}

TEST_F(PropertyTest, AMethodWithParenthesesIsNeitherReadNorAssignedAsAProperty) {
    simhost::GetProperty(probe_, "Ready");
    EXPECT_FALSE(simhost::Audit().empty());
    simhost::ResetHost();
    probe_ = nullptr;
}

TEST_F(PropertyTest, AMethodWithParenthesesIsNotAssignable) {
    // SetUp does not clear this global, so an earlier test's probe could still be in it.
    // SetEditable is also the setter behind Ready(), so a non-null value afterwards would mean the
    // host called it.
    g_pairInstance = nullptr;
    simhost::SetProperty(probe_, "Ready", Value::Bool(true));
    EXPECT_EQ(g_pairInstance, nullptr);
    EXPECT_FALSE(simhost::Audit().empty());
    simhost::ResetHost();
    probe_ = nullptr;
}

}  // namespace
}  // namespace kivotest

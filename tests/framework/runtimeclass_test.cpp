// Run-time classes: kind-of tests along the base chain, dynamic creation, lookup by name.
#include <gtest/gtest.h>

#include <memory>

#include "framework/framework.h"

namespace {

// The creatable class of these tests. Dynamic creation needs a default constructor, which the
// compiler supplies here.
class CShapeWnd : public CWnd {
    DECLARE_DYNCREATE(CShapeWnd)
};
IMPLEMENT_DYNCREATE(CShapeWnd, CWnd)

class CRoundButton : public CButton {
    // Only the kind-of information is declared, without creation, so CreateObject has to return
    // null for this class.
    DECLARE_DYNAMIC(CRoundButton)
};
IMPLEMENT_DYNAMIC(CRoundButton, CButton)

TEST(RuntimeClassTest, KindOfFollowsTheBaseChain)
{
    // No window is created: the run-time class belongs to the C++ object, not to a handle.
    CRoundButton button;
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CRoundButton)));
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CButton)));
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CObject)));
    // Sharing the base CWnd is not enough: the walk goes upwards only and never reaches a sibling
    // class.
    EXPECT_FALSE(button.IsKindOf(RUNTIME_CLASS(CEdit)));
    EXPECT_FALSE(button.IsKindOf(RUNTIME_CLASS(CShapeWnd)));
    EXPECT_STREQ(button.GetRuntimeClass()->m_lpszClassName, "CRoundButton");
    EXPECT_EQ(RUNTIME_CLASS(CRoundButton)->m_nObjectSize, (int)sizeof(CRoundButton));
}

TEST(RuntimeClassTest, DynamicCreationByClassAndByName)
{
    // The caller owns the new object, and unique_ptr deletes it through the CObject pointer.
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CShapeWnd)->CreateObject());
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CShapeWnd)));

    const CRuntimeClass* byName = CRuntimeClass::FromName("CShapeWnd");
    // Compares addresses, because a class has a single descriptor and the lookup must return that
    // one.
    ASSERT_EQ(byName, RUNTIME_CLASS(CShapeWnd));
    std::unique_ptr<CObject> again(byName->CreateObject());
    EXPECT_TRUE(again && again->IsKindOf(RUNTIME_CLASS(CWnd)));

    EXPECT_EQ(RUNTIME_CLASS(CRoundButton)->CreateObject(), nullptr);  // not DYNCREATE
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CDialog"), RUNTIME_CLASS(CDialog));
}

}  // namespace

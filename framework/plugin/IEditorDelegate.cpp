// Parameter ownership and the editor's lifetime.
#include "framework/plugin/IEditorDelegate.h"

#include <cstring>

// Owns the parameters and at most one editor view, and carries values from the plug-in to that
// view. OpenWindow builds the view through the factory and then has each parameter's value sent to
// it. The Send methods drop their data while no view exists.
IEditorDelegate::IEditorDelegate(int nParams, EAPI api) : mAPI(api)
{
    mParams.reserve(static_cast<size_t>(nParams > 0 ? nParams : 0));
    for (int i = 0; i < nParams; ++i) mParams.push_back(std::make_unique<IParam>());
}

IEditorDelegate::~IEditorDelegate() = default;

int IEditorDelegate::GetParamIdx(const char* name) const
{
    if (!name) return -1;
    for (int i = 0; i < NParams(); ++i)
        if (std::strcmp(mParams[i]->GetName(), name) == 0) return i;
    return -1;
}

void IEditorDelegate::OnParamChange(int, EParamSource, int) {}

void IEditorDelegate::OnUIOpen()
{
    for (int i = 0; i < NParams(); ++i) SendParameterValueFromDelegate(i, mParams[i]->GetNormalized(), true);
}

void IEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
    const IParam* param = GetParam(paramIdx);
    if (!mView || !param) return;
    // The view takes normalized values, so a plain one is converted through the parameter's range
    // and shape.
    mView->SetParameterValueFromDelegate(paramIdx, normalized ? value : param->ToNormalized(value));
}

void IEditorDelegate::SendControlValueFromDelegate(int ctrlTag, double normalized)
{
    if (mView) mView->SendControlValueFromDelegate(ctrlTag, normalized);
}

void IEditorDelegate::SendControlMsgFromDelegate(int ctrlTag, int msgTag, int dataSize, const void* data)
{
    if (mView) mView->SendControlMsgFromDelegate(ctrlTag, msgTag, dataSize, data);
}

IEditorView* IEditorDelegate::OpenWindow(void* parent)
{
    if (mView) return mView.get();
    if (!mEditorFactory) return nullptr;
    mView = mEditorFactory(*this, parent);
    // mView must be set by now, or the values sent by OnUIOpen would be dropped.
    if (mView) OnUIOpen();
    return mView.get();
}

void IEditorDelegate::CloseWindow()
{
    if (!mView) return;
    // Called before the view is destroyed, so an override can still reach it.
    OnUIClose();
    mView.reset();
}

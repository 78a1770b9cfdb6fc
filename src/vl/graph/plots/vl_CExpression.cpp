/*
 * Holds the selection state and number format shared by all plot expressions, and wraps the
 * archiver that stores them by class id. Selection goes through the virtual SetSelected, which
 * subclasses can extend, down to StoreSelected, which keeps the state and notifies.
 */
#include "vl_CExpression.h"

#include "qel_CPropertyList.h"

vl_CExpression::vl_CExpression() : mFormat(std::make_unique<qel_CSimplePropertyList>()) {}

vl_CExpression::~vl_CExpression() = default;

void vl_CExpression::SetSelected(bool selected)
{
    StoreSelected(selected);
}

void vl_CExpression::StoreSelected(bool selected)
{
    // Returning on an unchanged state also stops echoes: a receiver that sets the same state again
    // causes no further notification.
    if (selected == mSelected)
        return;
    mSelected = selected;
    Notify(kNotifyExpressionSelection);
}

qel_CPropertyList& vl_CExpression::GetFormat() const
{
    return *mFormat;
}

void vl_CExpression::SetFormat(const qel_CPropertyList& properties)
{
    // The expression keeps its own list object, so references obtained from GetFormat stay valid.
    mFormat->Assign(properties);
}

int32_t vl_CExpression::GetLayerSize() const
{
    return mFormat->GetStreamedSize();
}

void vl_CExpression::WriteLayer(qel_CWriteStream& stream) const
{
    mFormat->Write(stream);
}

void vl_CExpression::ReadLayer(qel_CReadStream& stream)
{
    mFormat->Read(stream);
}

void vl_CExpressionArchiver::Register(qel_FourCC id, Creator creator)
{
    Archiver::Instance().Register(id, creator);
}

bool vl_CExpressionArchiver::IsRegistered(qel_FourCC id)
{
    return Archiver::Instance().IsRegistered(id);
}

void vl_CExpressionArchiver::Write(qel_CWriteStream& stream, const vl_CExpression& expression)
{
    // An unregistered class writes nothing, matching the size of 0 that GetStreamedSize reports,
    // so sizes and written bytes agree.
    if (IsRegistered(expression.GetArchiveID()))
        Archiver::Instance().WriteObject(stream, expression);
}

int32_t vl_CExpressionArchiver::GetStreamedSize(const vl_CExpression& expression)
{
    return IsRegistered(expression.GetArchiveID()) ? Archiver::Instance().GetObjectSize(expression) : 0;
}

std::unique_ptr<vl_CExpression> vl_CExpressionArchiver::Read(qel_CReadStream& stream)
{
    return Archiver::Instance().ReadObject(stream);
}

/*
 * Takes a view off its document's list as it is destroyed.
 */
#include "VLView.h"

#include "composer/document/VLDoc.h"

CVLView::~CVLView()
{
    if (m_document)
        m_document->RemoveView(this);
}

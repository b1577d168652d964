/*
 * Writes the fields into the shared material itself on each update, and does nothing while no
 * material is set.
 */
#include "ui/widgets/image_material_set.h"

#include "platform/render/material.h"

namespace zq {

void ImageMaterialSet::update() {
    Material* m = xx.get();
    if (!m) return;
    m->SetFloat(propertiesName1, propertiesSet1);
    m->SetFloat(propertiesName2, propertiesSet2);
    m->SetFloat(propertiesName3, propertiesSet3);
    m->SetColor(propertiesName4, propertiesSet4);
}

} // namespace zq

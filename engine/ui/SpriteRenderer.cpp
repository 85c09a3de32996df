/*
 * Binds the sprite's drawing state to the names used in serialized data; renaming a string here
 * changes which saved key the member is matched with.
 */
#include "engine/ui/SpriteRenderer.h"

#include "engine/scene/SceneCodecs.h"

namespace Engine {

void SpriteRenderer::DeclareFields(Serial::TableBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingLayerName", &SpriteRenderer::sortingLayerName)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

}  // namespace Engine

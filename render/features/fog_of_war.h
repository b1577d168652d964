#pragma once
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"

#include <memory>
#include <string>
#include <vector>

namespace zq {

class Material;
class RenderTexture;
class Shader;
class Texture;
class Texture2D;
class TextureLibrary;

// The land map's fog of war: owns the mask of opened areas (a 256 x 256
// single-channel target whose texels are real, see texel_kernel.h), maps
// the world onto it and publishes the mask and the selected or unlocking
// area as global shader values. One live instance; the scripts reach it
// through ZqUtil's land-fog rows.
class FogOfWar : public Component {
public:
    const char* typeName() const override { return "FogOfWar"; }

    // The look of the fog, read by the fog pass every frame.
    struct FogParameter {
        Color color{0.75f, 0.85f, 1, 1};
        Color color1{0.1f, 0.1f, 0.1f, 1};
        float fogDensity = 100;
        float fogDensityPower = 1;
        float skyAlpha = 1;
        float fogHeightStart = 0;
        float fogHeightEnd = 30;
        float fogHeightPower = 0.5f;
        float extraFogHeightEnd = 0;
        float extraFogHeightPower = 0.5f;
        float SSfogPower = 2;
        Color SSfogColor{0.8f, 0.8f, 1, 1};
        std::shared_ptr<Texture> FogColorTexture;
        Vector2 FogColorTextureSpeed{0, 0};
        float FogColorTextureScale = 1;
        std::shared_ptr<Texture> FogTexture;
        Vector2 FogTextureSpeed{0.1f, 0.1f};
        float FogTextureScale = 0.5f;
    };

    struct Constants {
        static constexpr const char* _fogIDmap = "_fogIDmap";
        static constexpr const char* _SourceTex = "_SourceTex";
        static constexpr const char* _BlendTex = "_fogBlendTex";
        static constexpr const char* _fogTex_ST = "_fogTex_ST";
        static constexpr const char* _unlocking = "_unlocking";
        static constexpr const char* _SelectColor = "_SelectColor";
        static constexpr const char* _fogUnlockingTex = "_fogUnlockingTex";
        static constexpr const char* FogMask = "FogMask";
        static constexpr const char* ShaderName = "Unlit/FOW_ID_Select";
    };

    // Set when it is created; cleared only by the component it names.
    static FogOfWar* instance();

    std::vector<int> listDefaultClearedFogIndex{18, 19, 20, 21};
    std::shared_ptr<Shader> m_BlitShader;
    std::shared_ptr<Material> m_Material;
    std::shared_ptr<RenderTexture> m_MaskRT;
    std::shared_ptr<TextureLibrary> m_TextureLibrary;
    float m_TerrainSize = 256;
    float keepTime = 5;
    Color SelectColor{1, 1, 1, 1};
    FogParameter m_FogParameter;
    Vector3 m_WorldPos{0, 0, 0};
    Vector4 _fogTex_ST{1, 1, 1, 1};
    Vector4 m_unlockingParam{-1, 0, 0, 0};
    bool isUnlocking = false;
    bool isSelecting = false;

    // Opens the areas in the mask, spread over frames: all during the call,
    // then again from the last to the first, one a frame end.
    void ClearFog(const std::vector<int>& listArea);
    // Resets the mask to no area open (stopping earlier clears), then ClearFog.
    void ResetFog(const std::vector<int>& listArea);
    void SelectArea(int idx);
    void CancelSelectArea();
    // Plays the unlock of an area for keepTime seconds, then opens it.
    void UnlockArea(int idx);
    // The last ClearFog's routine is still running (for tools and tests).
    bool clearing() const { return clearing_.running(); }

    void awake() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;

private:
    Routine clearRoutine(std::vector<int> list);
    Routine unlockRoutine(std::shared_ptr<Texture2D> shape, Vector4 u, float d);
    // The shape of an area; null with one warning when there is none.
    std::shared_ptr<Texture2D> area(int idx);
    void paint(const std::shared_ptr<Texture2D>& shape);
    void drawMask(int pass);
    void placeMask();
    void publishUnlocking(Vector4 v);
    void publishSelectColor(float alpha);
    RoutineHandle clearing_;
    std::vector<RoutineHandle> clears_;
};

} // namespace zq

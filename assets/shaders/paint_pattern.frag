#version 300 es
// The colour-blind aid: an unpainted block's pattern over the paper. _MainTex holds the
// patterns' tiles side by side (ink in alpha); the vertex colour's red picks the tile and the
// second channel's w is the painted flag: a painted block shows no pattern. Tiles are small
// against the picture's uvs, finer than medium precision keeps apart, hence high precision.
precision highp float;

in vec4 vColor;
in vec2 vUv0;
in vec4 vUv1;

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform float _Kinds;

out vec4 fragColor;

void main() {
    if (vUv1.w > 0.5) {
        discard;
    }
    float kind = floor(vColor.r * _Kinds);
    // Within the tile, kept half a texel from its sides so that no neighbour bleeds in.
    float inset = 0.5 / float(textureSize(_MainTex, 0).y);
    vec2 t = clamp(fract(vUv0 * _MainTex_ST.xy), inset, 1.0 - inset);
    float ink = texture(_MainTex, vec2((kind + t.x) / _Kinds, t.y)).a;
    fragColor = vec4(_Color.rgb, _Color.a * ink);
}

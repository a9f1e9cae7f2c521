#version 300 es
// Glyphs: coverage from the atlas's alpha, colour from the vertices.
precision mediump float;

in vec4 vColor;
in vec2 vUv0;

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;

out vec4 fragColor;

void main() {
    float coverage = texture(_MainTex, vUv0 * _MainTex_ST.xy + _MainTex_ST.zw).a;
    fragColor = vec4(vColor.rgb * _Color.rgb, vColor.a * _Color.a * coverage);
}

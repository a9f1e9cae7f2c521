#version 300 es
// Highlighted piece of the selected colour: a grey checker over the block. It dissolves
// outward from the point that _DissolveSrc's offset brings to the texture's centre while
// _Amount falls from 1 to below -0.1.
precision mediump float;

in vec4 vColor;
in vec2 vUv0;
in vec4 vUv1;

uniform sampler2D _DissolveSrc;
uniform vec4 _DissolveSrc_ST;
uniform vec4 _Color;
uniform float _Amount;

out vec4 fragColor;

void main() {
    float edge = texture(_DissolveSrc, vUv0 * 0.5 + _DissolveSrc_ST.zw).r;
    if (edge < 1.0 - _Amount) {
        discard;
    }
    vec2 cell = floor(gl_FragCoord.xy / 12.0);
    float checker = mod(cell.x + cell.y, 2.0);
    vec4 dark = vec4(0.55, 0.55, 0.58, 0.85);
    vec4 light = vec4(0.78, 0.78, 0.80, 0.85);
    fragColor = mix(dark, light, checker) * vColor * _Color;
}
